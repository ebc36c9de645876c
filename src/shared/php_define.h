#pragma once

#include <cstdint>
#include <string_view>

/// The values that client and server agree on. They travel in requests and master rows, so no number may change.
/// The namespace is inline: `CardKind` and `PHPDefine::CardKind` name the same type.
namespace veltrune::inline PHPDefine {

// Cards

enum class CardKind { kNone = 0, kCharacter = 1, kSupport = 2, kEquipment = 3 };
enum class CardClass { kSev = 1, kRud = 2, kLume = 3, kGesh = 4, kBrum = 5, kCommon = 255 };
/// Bronze, silver, gold and rainbow.
enum class CardRare { kB = 1, kS = 2, kG = 3, kR = 4 };
enum class CardCategory { kNone = 0, kDoll = 1, kFigure = 2, kGoddess = 3, kImmortal = 4, kSoldier = 5, kAll = 255 };

/// The classes that a deck can have, in the order in which screens list them.
inline constexpr CardClass kDeckClasses[] = {CardClass::kSev, CardClass::kRud, CardClass::kLume, CardClass::kGesh,
                                             CardClass::kBrum};

namespace CardKindName {
inline constexpr char kCharacter[] = "ユニット";
inline constexpr char kSupport[] = "サポート";
inline constexpr char kEquipment[] = "装備";
}  // namespace CardKindName

// Limits and list notation

namespace SettingMax {
inline constexpr int kDeckCard = 40;        ///< Cards in a deck while it is edited.
inline constexpr int kBattleDeckCard = 30;  ///< Cards in a deck that may battle.
inline constexpr int kUserName = 12;
inline constexpr int kDeckName = 15;
inline constexpr int kUserCardPoss = 99;       ///< Copies of one card that a player can own.
inline constexpr int kUserCardUse = 3;         ///< Copies of one card in a deck.
inline constexpr int kUserCardMaxRareUse = 3;  ///< Rainbow cards in a deck.
inline constexpr int kUserDeck = 15;
inline constexpr int kPresentDate = 90;  ///< Days that a present stays in the box.
inline constexpr int kUserItem = 99;
inline constexpr int kUserMoney = 999999;
inline constexpr int kUserDia = 999999;
inline constexpr int kUserEther = 999999;
inline constexpr int kSeasonVictoryView = 99999;
}  // namespace SettingMax

namespace SettingDefault {
inline constexpr uint32_t kDeckSleeve = 1001;
inline constexpr uint32_t kDeckMat = 1001;
}  // namespace SettingDefault

namespace StringSplit {
inline constexpr char kFirst = ':';   ///< Between the ids of a list, and between a name and its value.
inline constexpr char kSecond = ',';  ///< Between pairs, and between rewards.
inline constexpr char kThird = '_';
}  // namespace StringSplit

// Calls and accounts

/// The negative codes are made by the client; the others arrive in a reply.
enum class ServerReturnCode {
    kTimeout = -2,
    kError = -1,
    kSuccess = 1,
    kConnectError = 2,
    kVersionUp = 3,
    kMainte = 4,
    kAccountBan = 5,
    kLogin = 6,
    kMultiAccess = 7,
    kTransferred = 8,
    kApplication = 9,
};

enum class UserState { kGeneral = 0, kDebug = 1, kBan = 2, kTransfer = 3 };
/// The server's verdict on a name that a player typed.
enum class WordFlg { kSafe = 1, kNgword = 2, kLen = 3, kEmpty = 4 };

enum class FriendAcceptFlg { kNone = -1, kNo = 0, kOk = 1, kCancel = 2, kFav = 3 };
/// Who applied.
enum class FriendApplyKind { kNone = -1, kMy = 0, kOpponent = 1 };
enum class FriendResponseCode {
    kSuccess = 1,
    kMyMax = 2,
    kFriendMax = 3,
    kUserNone = 4,
    kAlreadyOpponent = 5,
    kOpponentCancel = 6,
};

// Battles, events and ranks

enum class BattleKind { kCasual = 1, kRank = 2, kFriend = 3, kStory = 4, kPractice = 5, kEvent = 6 };
enum class BattleResult { kNone = 0, kWin = 1, kLose = 2, kDraw = 3 };
enum class SingleDifficult { kEasy = 1, kNormal = 2, kHard = 3 };
enum class EventKind { kDeckSelect = 1, kDeckRandom = 2 };
enum class PlayerRank { kPawn = 1, kKnight = 2, kBishop = 3, kRook = 4, kQueen = 5, kKing = 6, kEmperor = 7 };

/// The display name of rank `r` is entry `r - 1`.
inline constexpr std::string_view PlayerRankName[] = {"ポーン",   "ナイト", "ビッショップ", "ルック",
                                                      "クイーン", "キング", "エンペラー"};

// Rewards and shops

enum class RewardCategory {
    kGameMoney = 1,  ///< Credits.
    kCardPoint = 2,  ///< Ether.
    kRealPoint = 3,  ///< Diamonds.
    kCard = 4,
    kItem = 5,
    kSleeve = 6,
    kSkin = 7,
    kMat = 8,
    kRandomCardNormal = 9,
    kRandomCardSp = 10,
};

enum class ItemCategory { kGachaTicket = 1 };
enum class GachaCampaignKind { kPriceHalf = 1, kPriceChange = 2 };
enum class CardBoxBuyKind { kReal = 1, kGame = 2, kTicket = 3 };
enum class DeckBuyKind { kReal = 1, kGame = 2, kFree = 3 };
enum class SleeveBuyKind { kReal = 1, kGame = 2, kFree = 3 };
enum class MatBuyKind { kReal = 1, kGame = 2, kFree = 3 };
enum class LeaderSkinBuyKind { kReal = 1, kGame = 2, kFree = 3 };
/// Under way, cleared, reward received.
enum class QuestUserState { kNone = 0, kOrder = 1, kClear = 2, kRecieve = 3 };
enum class BannerCategory { kInfo = 1, kBox = 2, kDia = 3, kDeck = 4, kSleeve = 5, kSkin = 6, kMat = 7, kEvent = 8 };

// Tutorial

enum class TutorialProgress {
    kAllClear = 0,
    kNoPlayerName = 10,
    kDownloadFirst = 15,
    kStoryFirst = 20,
    kBattleFirst = 30,
    kBattleSecond = 40,
    kBattleThird = 50,
    kDownloadSecond = 55,
    kHomeGuide = 60,
};

/// The help pictures. Value n is bit n of the flags that say which ones the player has seen.
enum class TutorialDescription {
    kBattleSingle = 0,
    kBattleSingleStory = 1,
    kBattleSinglePractice = 2,
    kBattleMulti = 3,
    kBattleMultiRank = 4,
    kBattleMultiCasual = 5,
    kBattleMultiPrivate = 6,
    kBook = 7,
    kBookDeck = 8,
    kBookDeckEdit = 9,
    kBookCardPoss = 10,
    kBookCardList = 11,
    kBookCardAllSell = 12,
    kShop = 13,
    kShopCardBox = 14,
    kShopDeck = 15,
    kShopLeaderSkin = 16,
};

}  // namespace veltrune::inline PHPDefine
