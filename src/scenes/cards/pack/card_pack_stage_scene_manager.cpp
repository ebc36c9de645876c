/*
 * Shows a finished purchase pack by pack. ReplaceScene stores the response in the Purchase
 * singleton, and the new scene reads it in CreateSceneLayout and deals the first pack with
 * LayOutPack. Touches turn cards over; once none is closed, CheckConsent shows the button that
 * leads to NextPack and, after the last pack, to Return. A bonus card takes a detour through
 * SendBonusToBox, with touch off until it ends. Skip goes to the result list instead, and closing
 * that leads to Return.
 */
#include "scenes/cards/pack/card_pack_stage_scene_manager.h"

#include "data/master/class_master.h"
#include "engine/scene/camera.h"
#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"
#include "fx/particle/particle_manager.h"
#include "scenes/cards/pack/card_box_result_popup.h"
#include "scenes/cards/pack/card_pack_animator.h"
#include "scenes/cards/reward/items_excess_popup.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/tutorial/navigator/navigation.h"

namespace veltrune {

namespace {

// A touch that strays this far from its start is no longer a tap and opens no detail, though it
// still turns cards over.
constexpr float kTouchDistance = 0.2f;
constexpr int kSpecialPosition = 7;
constexpr float kSpecialScale = 1.53f;
constexpr float kBenefitBoxX = 11.22f;
// Indexed by the number of boxes already lit. The size is tied to kBenefitBoxVisibleMax, and
// SendBonusToBox checks the index against it.
constexpr std::array<float, CardPackStageSceneManager::kBenefitBoxVisibleMax> kBenefitBoxZ = {-17.0f, -15.2f, -13.5f,
                                                                                              -11.6f, -10.0f};

/// What was bought, carried over the scene change.
struct Purchase : Singleton<Purchase> {
    uint32_t _gachaId = 0;
    std::vector<std::vector<uint32_t>> _cardIdList;
    std::set<uint32_t> _newCardIds;
    // Empty when there is no bonus. Return moves it out on the way home.
    std::optional<GachaBenefitsContainer> _benefitsContainer;
    // Null when there is no excess to report.
    Json _itemExceed;
};

size_t PackCount() { return Purchase::Instance()._cardIdList.size(); }

void PlayNavigatorVoice(const CardMasterValue& card) {
    Navigation::PlayNavigationGachaVoice(card._rare, card._specialCard);
}

}  // namespace

bool CardPackStageSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    WidgetManager::CreateTemplate("FBX/PackTable", Ref<Object>(Object::Create("Stage")));
    return true;
}

Vec2 CardPackStageSceneMainUIManager::GetNewImagePosition(int cardIndex) {
    // Positions count from 1, so position 1 reads kPlaces[0]. Outside 1 to 7 the result is the
    // zero vector, not a read past the array.
    constexpr Vec2 kPlaces[] = {{338, 794},  {-105, 794},  {405, 270}, {-165, 270},
                                {343, -258}, {-104, -258}, {200, 440}};
    return cardIndex >= 1 && cardIndex <= std::ssize(kPlaces) ? kPlaces[cardIndex - 1] : Vec2(0);
}

void CardPackStageSceneMainUIManager::ConsentButtonChangeLabel() {
    ReplaceTextString("BG/ConsentButton/Label", "完了");
    ReplaceSprite("BG/ConsentButton", "Button01");
}

// The index is the card's position on the stage and picks the node by name: 3 is CampLabelBase3.
void CardPackStageSceneMainUIManager::ClassLabelActive(CardClass classData, int idx) {
    const SceneObject base = GetChildren(fmt::format("BG/CampLabelBase{}", idx));
    ReplaceTextString(base.GetChildren("CampLabel"),
                      ClassUtils::GetClassName(classData, ClassUtils::NameKind::kSimple));
    FadeIn(base, 0.4f);
}

void CardPackStageSceneMainUIManager::ClassLabelInactive(int idx) {
    GetChildren(fmt::format("BG/CampLabelBase{}", idx)).SetActive(false);
}

void CardPackStageSceneMainUIManager::SetOnPushedSkipButton(Action action) const {
    SetButtonMotionAndCallback("BG/SkipButton", std::move(action));
}

void CardPackStageSceneMainUIManager::ConsentButtonCallback(Action action) const {
    SetButtonMotionAndCallback("BG/ConsentButton", std::move(action));
}

void CardPackStageSceneMainUIManager::PackNumLabelSetNum(size_t now, size_t max) {
    // A purchase of one pack shows no counter; the second of three packs reads 2/3.
    PackNumLabelSetActive(max > 1);
    ReplaceTextString("BG/PackNumLabel", fmt::format("{}/{}", now, max));
}

void CardPackStageSceneMainUIManager::LightBenefitBox(int number) {
    GetChildren(fmt::format("BG/BenefitBox{}", number)).SetActive(true);
}

void CardPackStageSceneManager::ReplaceScene(uint32_t gachaId, const GachaMasterValue::ConfResponse& response) {
    Purchase& purchase = Purchase::Instance();
    purchase._gachaId = gachaId;
    purchase._cardIdList = response.CardIdList();
    purchase._newCardIds = {response.NewCardIds().begin(), response.NewCardIds().end()};
    purchase._benefitsContainer = response.BenefitsContainer();
    // A container without sources counts as no bonus, so no card is treated as a bonus card and
    // home receives nullopt.
    if (purchase._benefitsContainer && purchase._benefitsContainer->sources.empty())
        purchase._benefitsContainer.reset();
    purchase._itemExceed = response.ItemExceed();
    // Comes last, because the new scene takes its data from the singleton.
    SceneBase::ReplaceScene(kSceneName);
}

void CardPackStageSceneManager::CreateSceneLayout() {
    const Purchase& purchase = Purchase::Instance();
    // A copy, because ShowCardMarks erases from it while Skip still needs the full set for the
    // result list.
    _newCardIds = purchase._newCardIds;
    if (const auto& bonus = purchase._benefitsContainer)
        _benefitsCardIds = {bonus->cardIds.begin(), bonus->cardIds.end()};

    _uiManager = WidgetManager::CreateTemplate<CardPackStageSceneMainUIManager>(
        "UI/Scenes/CardPackStageScene/CardPackStageScene");
    _uiManager->ConsentButtonCallback(Bind(&CardPackStageSceneManager::NextPack));
    _uiManager->SetOnPushedSkipButton(Bind(&CardPackStageSceneManager::Skip));

    // Besides scaling the cards, the root serves as the flag by which LayOutPack knows a special
    // box.
    if (GachaMaster::Instance().GetValueFromPrimaryKey(purchase._gachaId)->_isSp) {
        _specialCardRoot = Object::Create("SpecialCardRoot");
        _specialCardRoot.SetLocalScale(kSpecialScale);
    }
    _stage = Anim2DManager::Instance().CreateTemplateToGameMainRoot(
        fmt::format("CardBox/{0}/Prefab/{0}", purchase._gachaId));
    // Without a box animation the cards are dealt at once; otherwise the end of the animation
    // starts LayOutPack.
    if (!_stage) return LayOutPack();
    _stage->SetPlayEndCallback(Bind(&CardPackStageSceneManager::LayOutPack));
    _stage->Play(Anim2DBase::kAnimationNoLoop);
}

// Deals the pack at index _packCnt, counted from 0. at() throws on an index past the end, so
// NextPack checks the count before it moves on.
void CardPackStageSceneManager::LayOutPack() {
    int position = _specialCardRoot ? kSpecialPosition : 1;
    for (const uint32_t cardId : Purchase::Instance()._cardIdList.at(_packCnt)) {
        const auto card = CardPackAnimator::Create(CardMaster::Instance().GetValueFromPrimaryKey(cardId), position);
        // The position goes into the object's name and is then raised for the next card. This must
        // follow Create, which needs the value before the increase.
        card->GetObject().SetName(card->GetObject().Name() + std::to_string(position++));
        if (_specialCardRoot) card->SetParent(_specialCardRoot);
        card->PlayPackMove();
        card->SetCampLabelStartCallback(Bind([this, card] { ShowCardMarks(*card); }));
        _cardPackAnimList.push_back(card);
    }
    _uiManager->PackNumLabelSetNum(_packCnt + 1, PackCount());
}

void CardPackStageSceneManager::ShowCardMarks(const CardPackAnimator& card) {
    _uiManager->ClassLabelActive(card.GetCardClass(), card.GetCardIndex());
    // erase returns 0 for a card that is not new and for a further copy of one already marked.
    // With two copies of a new card, the one whose label event comes first gets the mark.
    if (_newCardIds.erase(card.Card()._cardId) == 0) return;
    const auto mark = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DNew>();
    mark->SetLocalPosition(CardPackStageSceneMainUIManager::GetNewImagePosition(card.GetCardIndex()));
    mark->Play();
    _newAnim2DList[card.GetCardIndex()] = mark;
}

// Casts a ray straight down from the camera's height through the touched x and z. The collider
// sits on a child of the card, so the component is looked up on the parent of the object that was
// hit. Returns null once Skip or Return has cleared _cardOpenable.
Ref<CardPackAnimator> CardPackStageSceneManager::CardAt(const Vec3& position) const {
    if (!_cardOpenable) return nullptr;
    const Ray ray{{position.x, Camera::Main()->GetObject().Position().y, position.z}, {0, -1, 0}};
    for (const RaycastHit& hit : RaycastAll(ray)) {
        const Ref<Object> model = hit.object->Parent();
        if (const auto card = model ? model->GetComponent<CardPackAnimator>() : nullptr) return card;
    }
    return nullptr;
}

void CardPackStageSceneManager::OnTouchBegan(Vec3 position) {
    _isTouch = true;
    _touchBeginPos = position;
    // Cards turn on first contact and again on each move, so one swipe can open several.
    TurnOver(position);
}

void CardPackStageSceneManager::OnTouchMoved(Vec3 position) {
    // Once cleared, the flag stays off until the next touch begins, so moving back to the start
    // does not make a tap again.
    if (glm::distance(position, _touchBeginPos) >= kTouchDistance) _isTouch = false;
    TurnOver(position);
}

// A tap first closes the detail that is shown, then looks for an open card under the finger. A
// card being closed stays kOpenEffect until its return ends, so tapping it only closes it, while
// tapping another open card switches to that one. A card just turned over opens no detail while
// its turn is still running.
void CardPackStageSceneManager::OnTouchEnded(Vec3 position) {
    if (!std::exchange(_isTouch, false)) return;
    if (const auto shown = std::exchange(_detailAnimator, nullptr)) {
        _uiManager->ClassLabelActive(shown->GetCardClass(), shown->GetCardIndex());
        // operator[] adds a null entry for a position without a mark, hence the null checks here
        // and in NextPack.
        if (const auto mark = _newAnim2DList[shown->GetCardIndex()]) mark->FadeIn();
        shown->CloseDetail();
    }
    const auto card = CardAt(position);
    if (!card || !card->IsOpen()) return;
    card->OpenDetail();
    _uiManager->ClassLabelInactive(card->GetCardIndex());
    if (const auto mark = _newAnim2DList[card->GetCardIndex()]) mark->SetEnable(false);
    _detailAnimator = card;
}

void CardPackStageSceneManager::TurnOver(const Vec3& position) {
    const auto card = CardAt(position);
    if (!card || !card->IsClose()) return;
    // Erasing the id gives the bonus to the first copy turned over; a later copy takes the
    // ordinary path below. Touch stays off until SendBonusToBox turns it on again.
    if (_benefitsCardIds.erase(card->Card()._cardId) != 0) {
        SetIsTouchActive(false);
        card->PlayPackOpenPrivilege(Bind([this, card] { StartRoutine(SendBonusToBox(card->GetPosition())); }));
        return;
    }
    PlayNavigatorVoice(card->Card());
    card->PlayPackOpen();
    // PlayPackOpen has already left kClose, so the button appears when the last card starts to
    // turn, not when it has finished.
    CheckConsent();
}

// The start point is taken by value because the routine goes on after the caller has returned.
Routine CardPackStageSceneManager::SendBonusToBox(Vec3 from) {
    // With two boxes lit, the shine flies to z = -13.5, the entry at index 2, and then box 3
    // lights up. With all five lit the flight is skipped, but the lines after this block must
    // still run, or touch would stay off.
    if (_benefitBoxVisibleCount < std::ssize(kBenefitBoxZ)) {
        from.y += 10;
        const Vec3 box{kBenefitBoxX, from.y, kBenefitBoxZ[_benefitBoxVisibleCount]};
        ParticleManager::Instance().CreateTemplate("Pack/PrivilegeShine", from)->MoveTo(box, 1, Ease::kInCubic);
        co_await Seconds(1);
        ParticleManager::Instance().CreateTemplate("Pack/PrivilegeKira", box);
        co_await Seconds(0.2f);
        _uiManager->LightBenefitBox(++_benefitBoxVisibleCount);
    }
    SetIsTouchActive(true);
    CheckConsent();
}

void CardPackStageSceneManager::CheckConsent() {
    if (std::ranges::any_of(_cardPackAnimList, [](const auto& card) { return card->IsClose(); })) return;
    _uiManager->ConsentButtonSetActive(true);
    // The index counts from 0: with three packs, the label changes at _packCnt 2.
    if (_packCnt + 1 == PackCount()) _uiManager->ConsentButtonChangeLabel();
}

void CardPackStageSceneManager::NextPack() {
    if (_packCnt + 1 >= PackCount()) return Return();
    ++_packCnt;
    // Taking the list out leaves it empty for LayOutPack. Otherwise CheckConsent would still ask
    // the destroyed cards of the last pack.
    for (const auto& card : std::exchange(_cardPackAnimList, {})) {
        const auto puff = ParticleManager::Instance().CreateTemplate("Pack/CardOut", _specialCardRoot);
        puff->SetPosition(card->FacePosition());
        puff->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
        _uiManager->ClassLabelInactive(card->GetCardIndex());
        card->DestroySceneObject();
    }
    for (const auto& [position, mark] : std::exchange(_newAnim2DList, {})) {
        if (mark) mark->DestroySceneObject();
    }
    // The card in detail was destroyed with the rest, so the next tap must not try to close it.
    _detailAnimator = nullptr;
    _uiManager->ConsentButtonSetActive(false);
    LayOutPack();
}

void CardPackStageSceneManager::Skip() {
    // Works as a latch: a second press, or one after Return has begun, does nothing.
    if (!std::exchange(_cardOpenable, false)) return;
    SetIsTouchActive(false, true);
    _cardBoxResultPopup = CardBoxResultPopup::Create();
    // Lists the whole purchase with the full set of new cards, whatever has been turned over or
    // marked so far.
    _cardBoxResultPopup->Setup(Purchase::Instance()._cardIdList, Purchase::Instance()._newCardIds);
    _cardBoxResultPopup->SetCloseEndCallback(Bind([this] {
        _cardBoxResultPopup = nullptr;
        Return();
    }));
    _cardBoxResultPopup->Open();
}

void CardPackStageSceneManager::Return() {
    _cardOpenable = false;
    // Captures nothing of the scene, so the popup can call it later without depending on this
    // object.
    const auto goHome = [] {
        Purchase& purchase = Purchase::Instance();
        HomeSceneManager::ReplaceScene(purchase._gachaId, std::exchange(purchase._benefitsContainer, std::nullopt));
    };
    // Taking the value out leaves null behind, so a further call goes straight home instead of
    // opening the popup again.
    const Json excess = std::exchange(Purchase::Instance()._itemExceed, Json());
    excess.is_null() ? goHome() : ItemsExcessPopup::Create(excess, goHome, false);
}

VELTRUNE_COMPONENT(CardPackStageSceneMainUIManager);
VELTRUNE_COMPONENT(CardPackStageSceneManager);

}  // namespace veltrune
