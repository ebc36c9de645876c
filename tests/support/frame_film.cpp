#include "support/frame_film.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "engine/draw/capture.h"

namespace veltrune {
namespace {

/// Below this a frame counts as bare whatever its neighbours drew.
constexpr int kFilledInk = 100;
constexpr int kLongestGap = 3;
constexpr int kStandsOut = 32;

struct PixelBox {
    int left, right, top, bottom;
};

/// Where a part of the screen, in UI units, lies on a picture of it.
PixelBox BoxOf(const Image& picture, Rect area) {
    const float across = picture.width / 1440.0f;
    const float down = picture.height / 1920.0f;
    return {std::clamp(static_cast<int>((area.x + 720) * across), 0, picture.width),
            std::clamp(static_cast<int>((area.Right() + 720) * across), 0, picture.width),
            std::clamp(static_cast<int>((960 - area.Top()) * down), 0, picture.height),
            std::clamp(static_cast<int>((960 - area.y) * down), 0, picture.height)};
}

/// The pixels of the picture's part that stand out from its commonest colour.
int InkIn(const Image& picture, Rect area) {
    const auto [left, right, top, bottom] = BoxOf(picture, area);
    std::map<int, int> colours;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* pixel = picture.At(x, y);
            ++colours[(pixel[0] >> 3) << 10 | (pixel[1] >> 3) << 5 | (pixel[2] >> 3)];
        }
    }
    if (colours.empty()) return 0;
    const int common = std::ranges::max_element(colours, {}, &std::pair<const int, int>::second)->first;
    const std::array<int, 3> base{(common >> 10 & 31) << 3, (common >> 5 & 31) << 3, (common & 31) << 3};
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* pixel = picture.At(x, y);
            for (int channel = 0; channel < 3; ++channel) {
                if (std::abs(pixel[channel] - base[channel]) > kStandsOut) {
                    ++ink;
                    break;
                }
            }
        }
    }
    return ink;
}

}  // namespace

int DifferingPixels(const Image& one, const Image& other, Rect area) {
    const auto [left, right, top, bottom] = BoxOf(one, area);
    int differing = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* a = one.At(x, y);
            const std::uint8_t* b = other.At(x, y);
            for (int channel = 0; channel < 3; ++channel) {
                if (std::abs(a[channel] - b[channel]) > 8) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

FrameFilm::FrameFilm(UiDriver& driver, std::string name, Rect area)
    : _driver(driver), _name(std::move(name)), _area(area) {
    _driver.Watch([this] { Record(); });
}

FrameFilm::~FrameFilm() { _driver.Watch(nullptr); }

void FrameFilm::Record() {
    _ink.push_back(InkIn(TakeScreenshot(), _area));
    const char* folder = std::getenv("VELTRUNE_SHOTS");
    if (!folder) return;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string owner = test ? fmt::format("{}.{}", test->test_suite_name(), test->name()) : "drive";
    UiDriver::Shot(std::filesystem::path(folder) / fmt::format("{}-film-{}-{:03}.png", owner, _name, _ink.size()));
}

std::optional<std::size_t> FrameFilm::BareFrame() const {
    for (std::size_t first = 1; first < _ink.size(); ++first) {
        const int before = _ink[first - 1];
        if (before < kFilledInk) continue;
        for (std::size_t after = first + 1; after < _ink.size() && after <= first + kLongestGap; ++after) {
            const int least = std::min(before, _ink[after]);
            if (least < kFilledInk) continue;
            const bool isBare =
                std::all_of(_ink.begin() + first, _ink.begin() + after, [least](int ink) { return ink * 4 < least; });
            if (isBare) return first;
        }
    }
    return std::nullopt;
}

std::string FrameFilm::Describe() const { return fmt::format("{}: ink {}", _name, fmt::join(_ink, " ")); }

}  // namespace veltrune
