/*
 * Fills the board's template with each side's pictures and numbers, and runs the talks of the two
 * leaders. Both sides share the same code: SideOf picks the state kept for a camp, and PartOf
 * finds the child whose name ends in that camp's word. A talk passes the rate limit if it is the
 * local user's, then shows a bubble and a face, and a delayed call puts both back. Setup publishes
 * the instance as its last step, while the decks and the turn button are made later by separate
 * calls.
 */
#include "battle/ui/battle_3d_ui.h"

#include "battle/model/battle_manager.h"
#include "battle/model/player/player_data.h"
#include "data/master/cosmetic_masters.h"
#include "engine/draw/quad_renderer.h"
#include "engine/draw/text_mesh.h"
#include "framework/framework.h"
#include "framework/rendering.h"
#include "framework/string_extension.h"
#include "fx/model/fbx_manager.h"
#include "fx/particle/particle_manager.h"
#include "online/versus_manager.h"
#include "sound/battle_sound_manager.h"

namespace veltrune {
namespace {

using enum PlayerCamp;

constexpr float kTalkDuration = 2;
// Counted in UTF-16 units; a text of this length already gets the long bubble.
constexpr int kLongTalkLength = 10;
constexpr float kShortTalkX = 4.3f;
// Whoever sends the last talk that a window allows must then wait out the penalty too.
constexpr int kTalksPerWindow = 3;
constexpr float kTalkWindow = 10;
// Added to the window, not in place of it: a sender who hits the limit is free again 40 s after
// the first talk.
constexpr float kTalkPenalty = 30;
constexpr float kEnemyGlintDelay = 0.8f;
// The number has places for ones, tens and hundreds only.
constexpr int kMaxShownPoint = 999;

// These words are part of the child names and picture paths, so they must match the assets.
const char* SideWord(PlayerCamp camp) { return camp == kMy ? "Player" : "Enemy"; }

uint32_t SkinOf(PlayerCamp camp) { return PlayerData::GetPlayerData(camp)->GetSkinId(); }

void ShowPicture(const SceneObject& object, const std::string& path) {
    TexturePtr texture = GameUtils::LoadTexture(path);
    // If the picture can't be loaded, the quad keeps the texture it had.
    if (!texture) return Log::Error("The HUD lacks the picture {}", path);
    object.GetComponent<QuadRenderer>()->SetTexture(std::move(texture));
}

}  // namespace

Ref<Battle3DUI> Battle3DUI::Create() {
    const Ref<Battle3DUI> hud = GameUtils::CreateTemplate("Sprite/BattleUI").AddComponent<Battle3DUI>();
    hud->Setup();
    return hud;
}

void Battle3DUI::Setup() {
    _mask = GetChildren("Mask");
    SetUpSide(kMy);
    SetUpSide(kEnemy);
    // SetUpSide has put the right picture on each mark; they stay hidden until SetTurnFont(true).
    SetTurnFont(false);
    MakeLeaderGlint(kMy, {-0.9f, 2.86f, 0.05f}, {-90, 0, 0});
    DelayMethod([this] { MakeLeaderGlint(kEnemy, {0.99f, 2.81f, -0.5f}, {-90, 180, 0}); }, kEnemyGlintDelay);
    _instance = this;
}

void Battle3DUI::SetUpSide(PlayerCamp camp) {
    const Ref<PlayerData> player = PlayerData::GetPlayerData(camp);
    const bool isFirst = BattleManager::Instance().GetFirstPlayerCamp() == camp;
    ShowPicture(PartOf(camp, "Font"), isFirst ? "Sprite/FontF" : "Sprite/FontS");
    SetViewPoint(camp, static_cast<int>(player->GetSoul()));
    SetClassSymbolTexture(camp, player->GetSkinId(), BattleEmotion::kNormalExpression);
    SideOf(camp).classButton = BattleClassButton::Create(camp, player->GetDeckClass(), PartOf(camp, "ClassButton"));
}

SceneObject Battle3DUI::PartOf(PlayerCamp camp, std::string_view name) const {
    return GetChildren(fmt::format("{}{}", name, SideWord(camp)));
}

void Battle3DUI::MakeLeaderGlint(PlayerCamp camp, const Vec3& position, const Vec3& rotation) {
    const auto glint =
        ParticleManager::Instance().CreateTemplate("Ingame/ReaderSkin", PartOf(camp, "ClassSymbolFrame"));
    if (!glint) return;
    glint->SetLocalPosition(position);
    glint->GetObject().SetLocalEulerAngles(rotation);
}

void Battle3DUI::SetScenery(const std::string& background, const std::string& playerMat, const std::string& enemyMat) {
    ShowPicture(GetChildren("Background"), background);
    ShowPicture(GetChildren("PlayerMat"), playerMat);
    ShowPicture(GetChildren("EnemyMat"), enemyMat);
}

void Battle3DUI::SetTurnFont(bool enable) {
    for (const PlayerCamp camp : {kMy, kEnemy}) PartOf(camp, "Font").SetActive(enable);
}

void Battle3DUI::SetViewPoint(PlayerCamp camp, int point) {
    // The old total is swapped out first, so the sound can tell a gain from a loss. An unchanged
    // total is silent, and so is the opponent's.
    const int before = std::exchange(SideOf(camp).point, point);
    if (camp == kMy && point != before)
        SoundManager::SoundEffectPlay(point > before ? SoundEffectDefine::kSoulAdd : SoundEffectDefine::kSoulRemove);
    ShowDigits(camp, point);
    // Late in the battle the music follows the lead, so a change on either side updates it. With
    // 12 points against 9 it is given 3, and with 9 against 12 it is given -3.
    if (BattleManager::Instance().GetTurnCnt() + 1 >= BattleManager::kFinalStageTurn)
        BattleSoundManager::ChangeBattleFieldGameSituation(SideOf(kMy).point - SideOf(kEnemy).point);
}

// Shows the number in the group made for its length. For 47 that is "2Digit", whose "One" gets the
// picture 7 and "Ten" the picture 4, as the digits are read from the right. A negative total shows
// as 0, and one above 999 as 999.
void Battle3DUI::ShowDigits(PlayerCamp camp, int point) {
    constexpr std::array kPlaces = {"One", "Ten", "Hundred"};
    const std::string digits = fmt::to_string(std::clamp(point, 0, kMaxShownPoint));
    const SceneObject number = PartOf(camp, "Number");
    const SceneObject group = number.GetChildren(fmt::format("{}Digit", digits.size()));
    for (const Ref<Object>& each : number->Children()) each->SetActive(each == group);
    for (size_t place = 0; place < digits.size(); ++place) {
        // The one-digit group has no child per place; it carries the picture itself.
        ShowPicture(digits.size() == 1 ? group : group.GetChildren(kPlaces[place]),
                    fmt::format("Sprite/Number{}/{}", SideWord(camp), digits.rbegin()[place]));
    }
}

void Battle3DUI::SetClassSymbolTexture(PlayerCamp camp, uint32_t skinId, uint32_t expression) {
    // The expression may be an online opponent's word, so an unknown one is no error here.
    const TexturePtr face = GameUtils::LoadTexture(fmt::format("Image/Skin/{}/IngameIcon{}", skinId, expression));
    if (face) PartOf(camp, "ClassSymbol").GetComponent<QuadRenderer>()->SetTexture(face);
}

// Looks up the words and face that the leader's skin has for this emote, then takes the same path
// as a free text.
void Battle3DUI::OpenTalk(PlayerCamp camp, EmotionKind kind) {
    const BattleEmotion::EmotionData talk = BattleEmotion::GetEmotionData(SkinOf(camp), kind);
    OpenTalk(camp, talk.message, talk.expression, static_cast<uint32_t>(kind));
}

void Battle3DUI::OpenTalk(PlayerCamp camp, const std::string& text, uint32_t expression, uint32_t emotKind) {
    if (camp == kMy && BattleManager::Instance().IsUser()) {
        // The check comes before the bubble, so a refused talk is neither shown nor sent nor
        // counted.
        if (IsTalkLimit()) return Call(_talkPenaltyCallback);
        StartTalkInterval();
        VersusManager::Instance().SendTalk(text, expression, emotKind);
    }
    ShowBubble(camp, text);
    SetClassSymbolTexture(camp, SkinOf(camp), expression);

    const auto close = [this, camp] {
        SetClassSymbolTexture(camp, SkinOf(camp), BattleEmotion::kNormalExpression);
        PartOf(camp, "Serif").SetActive(false);
    };
    // The new timer replaces the old one, which is stopped so that it can't close the new bubble.
    // With talks at 0 s and 1.5 s, the bubble closes at 3.5 s, not at 2 s.
    std::exchange(SideOf(camp).talkClose, DelayMethod(close, kTalkDuration)).Stop();
}

void Battle3DUI::ShowBubble(PlayerCamp camp, const std::string& text) {
    const SceneObject bubble = PartOf(camp, "Serif");
    // The length is taken from the raw text, before its line breaks are replaced. Nine units give
    // the small board with the text moved to x 4.3; ten give the large one with x 0.
    const bool isShort = Utf16Length(text) < kLongTalkLength;
    ShowPicture(bubble, isShort ? "Sprite/BoardSerif10" : "Sprite/BoardSerif20");
    bubble.GetChildren<TextMesh>("Value")->SetText(StringExtension::ReplaceNewLine(text));
    bubble.GetChildren("Value").SetLocalPositionX(isShort ? kShortTalkX : 0);
    bubble.SetActive(true);
}

bool Battle3DUI::IsTalkLimit() const { return _sendTalkCount >= kTalksPerWindow; }

void Battle3DUI::StartTalkInterval() {
    // Only the first talk of a window starts the timer; a second routine would reset the count too
    // early.
    if (++_sendTalkCount == 1) StartRoutine(TalkInterval());
}

// The window runs from its first talk and does not slide. Two talks in 10 s are forgotten at 10 s;
// with a third at 9 s, talks are refused from then until 40 s.
Routine Battle3DUI::TalkInterval() {
    co_await Seconds(kTalkWindow);
    if (IsTalkLimit()) co_await Seconds(kTalkPenalty);
    _sendTalkCount = 0;
}

Ref<FBXDeckController> Battle3DUI::InstantiateDeckObject(DeckState state, uint32_t mySleeveId, uint32_t enemySleeveId) {
    const bool isMine = state == DeckState::kMy;
    const auto deck = FBXManager::Instance().CreateTemplate<FBXDeckController>("Deck");
    deck->GetObject().SetName(isMine ? "MyDeck" : "EnemyDeck");
    RendererExtension::ReplaceMainTexture(*deck->GetObject().GetComponentInChildren<Renderer>(),
                                          SleeveMaster::GetDeckTextureName(isMine ? mySleeveId : enemySleeveId));
    // Kept so that GetDeckObject and HideDeckObject can find the deck by camp; until then they
    // have an empty object.
    SideOf(isMine ? kMy : kEnemy).deck = deck->GetSceneObject();
    deck->Play(state);
    return deck;
}

void Battle3DUI::HideDeckObject(PlayerCamp camp) {
    if (const SceneObject deck = GetDeckObject(camp)) deck.SetActive(false);
}

// Must run before TurnEndEnabled or TurnChangePerformance, which use the button without a null
// check.
void Battle3DUI::MakeTurnEndButton(int maxTurn) {
    _turnButton = GetChildren<TurnButton>("TurnEnd");
    _turnButton->Init(maxTurn);
    _turnButton->SetTurnButton(BattleManager::Instance().IsMyTurn());
}

}  // namespace veltrune
