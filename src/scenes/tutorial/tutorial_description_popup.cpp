/*
 * Fills one popup template with the help picture chosen by the enum value, and stretches the frame
 * for the few pictures that need more height than the template gives.
 */
#include "scenes/tutorial/tutorial_description_popup.h"

#include "framework/framework.h"

namespace veltrune {

namespace {

constexpr int kTallHeight = 1494;
constexpr float kTallPictureY = 585;
constexpr float kTallCloseButtonY = -623;

bool IsTall(TutorialDescription desc) {
    using enum TutorialDescription;
    return desc == kBattleMultiPrivate || desc == kBookDeckEdit || desc == kBookCardList;
}

}  // namespace

Ref<TutorialDescriptionPopup> TutorialDescriptionPopup::Create(TutorialDescription desc) {
    const auto popup = WidgetManager::CreateTemplate<TutorialDescriptionPopup>("UI/Common/TutorialDescriptionPopup");
    popup->Setup(desc);
    return popup;
}

void TutorialDescriptionPopup::Setup(TutorialDescription desc) {
    SetCloseButton();
    const SceneObject picture = GetChildren("Popup/Description");
    // The file number is the enum value plus one, so value 4 loads tutorial5.
    ReplaceTexture(picture, fmt::format("Image/TutorialDescription/tutorial{}", static_cast<int>(desc) + 1));
    // Has to follow the texture change, because the widget takes its size from the texture it
    // holds.
    picture.GetComponent<TextureWidget>()->MakePixelPerfect();
    if (!IsTall(desc)) return;
    // The frame's collider follows its size, and the title hangs above the picture.
    GetChildren<SpriteWidget>("Popup")->SetHeight(kTallHeight);
    picture.SetLocalPositionY(kTallPictureY);
    GetChildren("Popup/CloseButton").SetLocalPositionY(kTallCloseButtonY);
}

VELTRUNE_COMPONENT(TutorialDescriptionPopup);

}  // namespace veltrune
