/*
 * Carries a cosmetic purchase from the question to its aftermath. A buy popup posts the request
 * once; the reply updates the owned tables, applies the payment and, after the popup has closed,
 * hands the received counts to an end popup. That one lists the goods if there is something to
 * list, then runs the page-leaving callback if the shop is no longer open. The popups follow one
 * another through close-end callbacks, and those that must outlast their popup carry what they
 * need by value.
 */
#include "scenes/shop/cosmetic_buy_popups.h"

#include "data/master/cosmetic_masters.h"
#include "data/master/shop_masters.h"
#include "data/user/user_card.h"
#include "data/user/user_class.h"
#include "data/user/user_goods.h"
#include "framework/framework.h"
#include "net/track_event.h"
#include "scenes/shop/cosmetic_popups.h"
#include "scenes/shop/item_set_confirm_popup.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

namespace {

using enum RewardCategory;

/// The key of a kind of goods in replies and events.
std::string WireName(RewardCategory category) {
    if (category == kCard) return "card";
    return category == kSkin ? "skin" : ToLower(CosmeticWord(category));
}

// Whatever is not a card, sleeve or mat falls through to the leader skins, so a new category needs
// a branch of its own here.
BaseData& OwnedTable(RewardCategory category) {
    if (category == kCard) return UserCard::Instance();
    if (category == kSleeve) return UserSleeve::Instance();
    if (category == kMat) return UserMat::Instance();
    return UserLeaderSkin::Instance();
}

ItemCounts ReadLog(const Json& log) {
    ItemCounts counts;
    // Ids arrive as object keys and therefore as text: {"12": 1} becomes counts[12] = 1.
    for (const auto& [id, count] : log.items()) counts[Parse<uint32_t>(id)] = ReplyNumber(count);
    return counts;
}

bool IsShopOpen(RewardCategory category) {
    if (category == kSleeve) return SleeveShopMaster::Instance().IsShopOpen();
    if (category == kMat) return MatShopMaster::Instance().IsShopOpen();
    return LeaderSkinShopMaster::Instance().IsShopOpen();
}

/// The picture of a purchase popup or, with `prefix` "Popup/", of a leader-skin end popup.
void ShowPicture(const PopupBase& popup, const CosmeticItem& item, const std::string& prefix) {
    // The item must hold at least one id, since front() on an empty list is undefined. The id
    // itself is used just for the cut-out of a single leader skin.
    const uint32_t id = item.ids.front();
    if (item.category == kSleeve) return popup.ReplaceTexture("Popup/Sleeve", item.LargeTexture());
    const SceneObject set = popup.GetChildren(prefix + "Set");
    const SceneObject single = popup.GetChildren(prefix + "Single");
    // Mat and skin templates carry both children, and exactly one of them stays active.
    set.SetActive(item.isSet);
    single.SetActive(!item.isSet);
    if (item.category == kMat) return popup.ReplaceTexture(item.isSet ? set : single, item.LargeTexture());
    if (item.isSet) return popup.ReplaceTexture(set, item.SetTexture("Button"));
    ShowCutOut(popup, single, kSkin, id, "SelectButton");
}

}  // namespace

template <class Popup>
Ref<Popup> CosmeticBuyPopup::Make(RewardCategory category, uint32_t itemID, BuyKind kind) {
    const auto popup = CreateShopView<Popup>(CosmeticWord(category) + "BuyPopup");
    // The item must be stored before Init, which reads its name, price and contents.
    popup->_item = CosmeticItem::Find(category, itemID);
    popup->Init(itemID, kind);
    return popup;
}

Ref<SleeveBuyPopup> SleeveBuyPopup::Create(uint32_t itemID, BuyKind kind) {
    return Make<SleeveBuyPopup>(kSleeve, itemID, kind);
}

Ref<MatBuyPopup> MatBuyPopup::Create(uint32_t itemID, BuyKind kind) { return Make<MatBuyPopup>(kMat, itemID, kind); }

Ref<LeaderSkinBuyPopup> LeaderSkinBuyPopup::Create(uint32_t itemID, BuyKind kind) {
    return Make<LeaderSkinBuyPopup>(kSkin, itemID, kind);
}

// Works from _item, which Make has filled; the id parameter is not read.
void CosmeticBuyPopup::Init(uint32_t /*itemID*/, BuyKind kind) {
    _kind = kind;
    ReplaceTextPlaceholder("Popup/MessageLabel", "<##ITEM_NAME##>", _item.name);
    ShowPicture(*this, _item,
                _item.category == kSleeve ? "Popup/Sleeve" : "Popup/" + CosmeticWord(_item.category) + "/");
    const auto money = GetChildren<Label>("Popup/MoneyViewLabel");
    if (kind == BuyKind::kFree) {
        money->SetText("\n無料");
    } else if (kind == BuyKind::kGame || kind == BuyKind::kReal) {
        // The label's own text is the pattern that the grouped price is put into, so the template
        // has to bring that pattern along.
        money->SetText(FillMoneyText(money->Text(), kind, Grouped(_item.Price(kind))));
    } else {
        money->SetText("");
    }
    // A set can be checked whatever it holds, a single skin when it brings contents along; a
    // single sleeve or mat hides the button.
    const bool canCheck = _item.isSet || (_item.category == kSkin && !_item.Contents().empty());
    GetChildren("Popup/SetCheckButton").SetActive(canCheck);
    if (canCheck) SetButtonMotionAndCallback("Popup/SetCheckButton", Bind(&CosmeticBuyPopup::CheckContents));
    SetButtonMotionAndCallback("Popup/BuyButton", Bind(&CosmeticBuyPopup::ConfRequest));
    SetCloseButton();
}

void CosmeticBuyPopup::CheckContents() {
    // Checking the contents closes this popup, shows the list and then builds a fresh buy popup
    // with the same item, kind and callbacks. All of these are copied into the closures, because
    // this popup has closed by the time they run.
    SetCloseEndCallback([item = _item, kind = _kind, done = _confRequestCallback, leave = _pageCloseCallback] {
        const auto contents = ItemSetConfirmPopup::CreateForCheck(item.Contents());
        contents->SetCloseEndCallback([item, kind, done, leave] {
            Ref<CosmeticBuyPopup> again;
            if (item.category == kSleeve) again = SleeveBuyPopup::Create(item.itemId, kind);
            if (item.category == kMat) again = MatBuyPopup::Create(item.itemId, kind);
            if (item.category == kSkin) again = LeaderSkinBuyPopup::Create(item.itemId, kind);
            again->SetConfRequestCallback(done);
            again->SetPageCloseCallback(leave);
            again->Open();
        });
        contents->Open();
    });
    Close();
}

void CosmeticBuyPopup::ConfRequest() {
    // The exchange marks the request as sent and tells whether it already was, so a double tap
    // posts once. IsOpen is tested first, so that a tap outside the open state does not use up the
    // flag.
    if (!IsOpen() || std::exchange(_isSent, true)) return;
    const RewardCategory category = _item.category;
    // The path says "leader_skin" where the reply's key for the same goods is "skin".
    PostPurchase(fmt::format("/shop/{}/conf.php", category == kSkin ? "leader_skin" : WireName(category)),
                 {{"item_id", _item.itemId}, {"kind", static_cast<int>(_kind)}},
                 [self = Ref<CosmeticBuyPopup>(this)](const Json& reply) {
                     // The Ref is tested because the reply comes later, when the popup may no
                     // longer be there.
                     if (self) self->Receive(reply);
                 });
}

void CosmeticBuyPopup::Receive(const Json& reply) {
    const Json& goods = reply.at("buy_data");
    ItemList received;
    if (_item.category == kSkin) {
        for (const RewardCategory category : {kSkin, kCard, kSleeve}) {
            const std::string key = WireName(category);
            // Skins have to be in the reply; cards and sleeves are gifts and are passed over when
            // their key is absent.
            if (category != kSkin && !goods.contains(key)) continue;
            OwnedTable(category).SetValue(goods.at(key));
            // A category present in buy_data needs its counterpart in buy_log: the first feeds the
            // owned table, the second tells what this purchase brought.
            received[category] = ReadLog(reply.at("buy_log").at(key));
        }
    } else {
        OwnedTable(_item.category).SetValue(goods);
        // For sleeves and mats buy_data and buy_log have no level per category. A single item gets
        // no received list, so its end popup has nothing to list.
        if (_item.isSet) received[_item.category] = ReadLog(reply.at("buy_log"));
    }
    ApplyPayment(_kind, reply);
    const char* event = _item.category == kSleeve ? "shop_sleeve_id"
                        : _item.category == kMat  ? "shop_mat_id"
                                                  : "shop_skin_id";
    // The id is appended to the event name: sleeve item 42 sends "shop_sleeve_id42".
    TrackEvent::TrackEventSend(event + std::to_string(_item.itemId), 1);
    // The caller hears of the purchase before this popup starts to close; the end popup is made
    // only after the closing.
    Call(_confRequestCallback);
    SetCloseEndCallback(Bind([this, received] { ShowEnd(received); }));
    Close();
}

void CosmeticBuyPopup::ShowEnd(const ItemList& received) const {
    const auto listOf = [&received](RewardCategory category) {
        const ItemCounts* found = received.Find(category);
        // A category missing from the received goods becomes an empty list, which the end popup
        // takes as nothing to show.
        return found ? *found : ItemCounts();
    };
    Ref<CosmeticBuyEndPopup> end;
    if (_item.category == kSleeve) {
        const auto sleeves = SleeveBuyEndPopup::Create(_item.itemId);
        sleeves->SetGetSleeveList(listOf(kSleeve));
        end = sleeves;
    } else if (_item.category == kMat) {
        const auto mats = MatBuyEndPopup::Create(_item.itemId);
        mats->SetGetMatList(listOf(kMat));
        end = mats;
    } else {
        const auto skins = LeaderSkinBuyEndPopup::Create(_item.itemId);
        skins->SetGetSkinList(listOf(kSkin));
        skins->SetGetCardList(listOf(kCard));
        skins->SetGetSleeveList(listOf(kSleeve));
        end = skins;
    }
    // Must be set before the end popup closes, because ClosingSteps copies the callback at that
    // moment.
    end->SetCloseCallback(_pageCloseCallback);
    end->Open();
}

template <class Popup>
Ref<Popup> CosmeticBuyEndPopup::Make(RewardCategory category, uint32_t itemID) {
    const auto popup = CreateShopView<Popup>(CosmeticWord(category) + "BuyEndPopup");
    popup->_item = CosmeticItem::Find(category, itemID);
    popup->ReplaceTextPlaceholder("Popup/MessageLabel", "<##ITEM_NAME##>", popup->_item.name);
    // A close by button, mask or back key alike lists what came and leaves an empty shop.
    popup->SetCloseEndCallback(popup->Bind(&CosmeticBuyEndPopup::CloseAction));
    return popup;
}

// The first pair of parentheses builds the steps from the current lists, the second runs them.
void CosmeticBuyEndPopup::CloseAction() { ClosingSteps()(); }

Action CosmeticBuyEndPopup::ClosingSteps() const {
    const RewardCategory category = _item.category;
    // The shop is asked when this step runs, after any list has closed, and not when the step is
    // built.
    const Action leave = [category, leave = _closeCallback] {
        if (!IsShopOpen(category)) Call(leave);
    };
    ItemList list;
    if (category == kSkin) {
        // A single skin without gifts goes straight to leaving; a set gets its list in any case.
        if (_getCardList.empty() && _getSleeveList.empty() && !_item.isSet) return leave;
        // A single skin lists only its gifts.
        list[kSkin] = _item.isSet ? _getSkinList : ItemCounts();
        list[kCard] = _getCardList;
        list[kSleeve] = _getSleeveList;
    } else {
        const ItemCounts& got = category == kSleeve ? _getSleeveList : _getMatList;
        if (got.empty()) return leave;
        // Although got is a reference here, capturing it by value copies the counts, so the action
        // does not lean on the popup's fields.
        return [category, got, leave] {
            const auto popup = ItemSetConfirmPopup::Create(category, got);
            popup->SetCloseEndCallback(leave);
            popup->Open();
        };
    }
    return [list, leave] {
        const auto popup = ItemSetConfirmPopup::Create(list);
        popup->SetCloseEndCallback(leave);
        popup->Open();
    };
}

Ref<SleeveBuyEndPopup> SleeveBuyEndPopup::Create(uint32_t itemID) {
    const auto popup = Make<SleeveBuyEndPopup>(kSleeve, itemID);
    ShowPicture(*popup, popup->_item, "Popup/Sleeve");
    popup->SetCloseButton();
    return popup;
}

Ref<MatBuyEndPopup> MatBuyEndPopup::Create(uint32_t itemID) {
    const auto popup = Make<MatBuyEndPopup>(kMat, itemID);
    ShowPicture(*popup, popup->_item, "Popup/Mat/");
    popup->SetCloseButton();
    return popup;
}

Ref<LeaderSkinBuyEndPopup> LeaderSkinBuyEndPopup::Create(uint32_t itemID) {
    const auto popup = Make<LeaderSkinBuyEndPopup>(kSkin, itemID);
    ShowPicture(*popup, popup->_item, "Popup/");
    if (popup->_item.isSet) {
        // The close button lies inside whichever child ShowPicture left active, so the path
        // differs. A set returns here without wiring a change button.
        popup->SetCloseButton("Popup/Set/CloseButton");
        return popup;
    }
    popup->SetCloseButton("Popup/Single/CloseButton");
    popup->SetButtonMotionAndCallback("Popup/Single/ChangeButton",
                                      popup->Bind(&LeaderSkinBuyEndPopup::SetSkinRequest, popup->_item.ids.front()),
                                      false);
    return popup;
}

void LeaderSkinBuyEndPopup::SetSkinRequest(uint32_t skinId) {
    if (!IsOpen() || std::exchange(_isSent, true)) return;
    // The skin's class picks the UserClass row to change: the enum's number is that row's primary
    // key.
    const CardClass leaderClass = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId)->_class;
    SceneBase::GetInstance()->SetIsTouchActive(true, false);
    UserClass::Instance()
        .GetValueFromPrimaryKey(static_cast<uint32_t>(leaderClass))
        ->SetSkinRequest(skinId, Bind([this, skinId] {
                             SceneBase::GetInstance()->SetIsTouchActive(true);
                             // Replaces the close-end callback set in Make. The notice now comes
                             // first, and the steps CloseAction would have run follow when the
                             // notice has closed; they are built here, while the popup's lists are
                             // still at hand.
                             SetCloseEndCallback([skinId, finish = ClosingSteps()] {
                                 const auto notice = LeaderSkinSetPopup::Create(skinId);
                                 notice->SetCloseEndCallback(finish);
                                 notice->Open();
                             });
                             Close();
                         }));
}

VELTRUNE_COMPONENT(SleeveBuyPopup);
VELTRUNE_COMPONENT(MatBuyPopup);
VELTRUNE_COMPONENT(LeaderSkinBuyPopup);
VELTRUNE_COMPONENT(SleeveBuyEndPopup);
VELTRUNE_COMPONENT(MatBuyEndPopup);
VELTRUNE_COMPONENT(LeaderSkinBuyEndPopup);

}  // namespace veltrune
