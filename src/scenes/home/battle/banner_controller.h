#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/widget/widget_base.h"

namespace veltrune {

class CenterOnChild;
struct BannerMasterValue;

/// The web page of one notice.
std::string NoticeUrl(uint32_t infoId);
/// Leads the player to what a banner advertises.
void OpenBannerDestination(const BannerMasterValue& banner);

/// On the battle tab's object: the top page's strip of banners, which turns by swipe, by arrow and by itself.
class BannerController : public WidgetBase {
public:
    static constexpr float kBannerWaitTime = 10;

    void Setup();
    void NextBanner() { SetPage(_nowBanner + 1); }
    void PrevBanner() { SetPage(_nowBanner - 1); }
    void SetActiveArrow(bool flg);

    void OnUpdate() override;

private:
    void CreateBannerList();
    void SetPage(int no);
    void SetDot(Ref<Object> banner);
    /// Turns to the next banner every `kBannerWaitTime`, arrows and swipes notwithstanding.
    void BannerAutoMove();

    SceneObject _strip;
    int _nowBanner = 0;
    float _waited = 0;
    Ref<CenterOnChild> _center;
    std::vector<Ref<Object>> _bannerList;
    std::vector<Ref<Object>> _dotList;
};

}  // namespace veltrune
