// The monkey: random touches, drags, typing and back keys through every screen, while the server now and then
// stalls or fails a request.

#include <fmt/format.h>

#include <chrono>
#include <map>
#include <set>
#include <stdexcept>

#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_root.h"
#include "net/http_queue.h"
#include "soaks.h"
#include "support/battle_driver.h"
#include "support/game_activity.h"
#include "support/local_game.h"
#include "support/ui_driver.h"

namespace veltrune {
namespace {

using server::Fault;
using Clock = std::chrono::steady_clock;

/// How long a screen may offer nothing to touch, while the game waits for nothing, before it counts as a dead end.
constexpr int kDeadEndFrames = 600;
/// Looking for what can be touched walks the whole scene, so the dead-end watch looks only every so many frames.
constexpr int kWatchFrames = 10;
/// Longer than any scene change or request, the retries of one included, may take on a busy machine.
constexpr std::chrono::seconds kBusyLimit{60};
/// Pictures kept of one run's screens; a run reaches some two hundred.
constexpr size_t kShotLimit = 500;
/// How long the client waits for a stalled server. Long enough for a busy machine to answer a sound request.
constexpr std::chrono::milliseconds kServerTimeout{3000};
/// The chance, at each move, that the next request is spoiled, once every kind of spoiling has been met.
constexpr float kFaultChance = 1.0f / 250;
/// Every kind of spoiling is made once in the first part of the run, this share of it, so that each run meets each.
constexpr int kFirstRoundShare = 2;

struct Spoiling {
    std::string_view name;
    Fault fault;
    /// The code with which the client sees the request fail, and what it finds wrong with it.
    ServerReturnCode seen;
    CallFault cause = CallFault::kNone;
};

std::vector<Spoiling> Spoilings() {
    using enum ServerReturnCode;
    return {
        {"stall", Fault::Stall(), kTimeout},
        {"garbage", Fault::Raw("<html>502 Bad Gateway</html>"), kError},
        {"status 500", Fault::Raw("", 500), kError, CallFault::kServerTrouble},
        {"error code", Fault::Code(kError), kError},
        {"connect error", Fault::Code(kConnectError), kConnectError},
        {"maintenance", Fault::Code(kMainte, "ただいまメンテナンス中です#n#nしばらくお待ちください"), kMainte},
        {"new day", Fault::Code(kLogin), kLogin},
        {"idle", Fault::Code(kMultiAccess), kMultiAccess},
    };
}

/// What the monkey types into a field that has the keyboard.
constexpr std::string_view kTexts[] = {
    "a",        "モンキー",
    "Zoë",      "12345678901234567890",
    "   ",      "<b>[ff0000]x[-]</b>",
    "{}%s%n\\", "😀😀",
    "ＡＢＣ",   "とても長い名前をここに入力してみますとても長い名前をここに入力してみます",
    "\t",       "name\nline",
};

struct Finished {};

struct Expected {
    std::string text;
    Clock::time_point until;
};

struct DeadEnd : std::runtime_error {
    using runtime_error::runtime_error;
};

bool IsInBattle() {
    return Scenes::CurrentName() == BattleSceneManager::kSceneName && !GameActivity::IsChangingScene() &&
           BattleSceneManager::Current() && PlayerData::GetPlayerData(shorthands::kMy) &&
           PlayerData::GetPlayerData(shorthands::kEnemy);
}

/// Whether the board takes a move: the board reads touches by itself, so no widget shows it.
bool IsBoardWaiting() {
    if (!IsInBattle() || BattleDriver::IsOver()) return false;
    return BattleDriver::IsWaitingForMove() || BattleDriver::IsExchanging() || BattleDriver::IsChoosingSlot() ||
           BattleDriver::IsChoosingOption();
}

/// Both sides' boards and hands; while a unit comes or goes, that it does so.
std::string DescribeBattle() {
    try {
        return BattleDriver::Describe();
    } catch (const std::exception& error) {
        return error.what();
    }
}

std::string DescribeTouchables() {
    std::string text;
    for (const UiDriver::Touchable& button : UiDriver::Buttons()) {
        text += fmt::format("\n  {} \"{}\"", button.path, button.caption);
    }
    return text.empty() ? " nothing" : text;
}

class Monkey {
public:
    Monkey(int32_t seed, int frames) : _random(seed), _seed(seed), _frameLimit(frames) {
        _game.Options().seed = seed;
        _game.Options().timeout = kServerTimeout;
        for (size_t i = _firstRound.size(); i > 1; --i) {
            std::swap(_firstRound[i - 1], _firstRound[static_cast<size_t>(_random.Range(0, static_cast<int>(i)))]);
        }
    }

    void Play(bool isVeteran) {
        if (isVeteran) _game.InstallVeteran();
        _game.Start();
        try {
            for (;;) Move();
        } catch (const Finished&) {
        }
        for (const Spoiling& spoiling : _firstRound) {
            if (!_met.contains(spoiling.name))
                _errors.push_back(fmt::format("the \"{}\" fault was never met", spoiling.name));
        }
        for (const std::string& error : _errors) Log::Error("{}", error);
        fmt::print("seed {}: {} frames, {} scenes seen ({}), {} faults made, {} of {} kinds met, {} errors\n", _seed,
                   _frame, _scenes.size(), Join(std::vector(_scenes.begin(), _scenes.end()), " "), _faults, _met.size(),
                   _firstRound.size(), _errors.size());
    }

private:
    /// One frame of the game, and the watch over it.
    void Step() {
        if (_frame >= _frameLimit) throw Finished();
        ++_frame;
        _game.Step();
        for (const std::string& path : _game.Server().TakeSpoiled()) {
            _expected.push_back({FailureLine(path, _seen, _cause), Clock::now() + 2 * kServerTimeout});
            _isFaultPending = false;
            _met.insert(_pendingName);
        }
        for (const std::string& error : Log::TakeErrors()) Judge(error);
        if (_frame % kWatchFrames == 0) Watch();
    }

    /// An error that a spoiled request explains is expected once; any other is a fault.
    void Judge(const std::string& error) {
        // A failure that was dropped unseen, such as by a scene change, explains nothing after a while.
        std::erase_if(_expected, [](const Expected& one) { return one.until < Clock::now(); });
        const auto expected = std::ranges::find_if(_expected, [&](const Expected& one) {
            const std::string& text = one.text;
            return error.ends_with(text) || (error.ends_with(text.substr(text.find(" failed"))) &&
                                             Contains(error, text.substr(0, text.find(" failed"))));
        });
        if (expected != _expected.end()) {
            _expected.erase(expected);
            return;
        }
        // The server says why it turned a request down only in its own log, which the runs do not print.
        const std::string refusal = _game.Server().LastRefusal();
        _errors.push_back(fmt::format("frame {} in {}: {}{}", _frame, Scenes::CurrentName(), error,
                                      refusal.empty() ? "" : fmt::format(" (the server last refused {})", refusal)));
    }

    /// Counts the frames in which nothing can be touched, the board takes no move and the game waits for nothing.
    void Watch() {
        const std::string scene = Scenes::CurrentName();
        _scenes.insert(scene);
        const bool isBusy = GameActivity::IsChangingScene() || GameActivity::IsWaitingForServer();
        const bool hasWayOn = (!GameActivity::IsRefusingTaps() && !UiDriver::Buttons().empty()) || IsBoardWaiting();
        std::string state = scene;
        // A battle that goes on by itself is not at a dead end.
        if (IsInBattle()) state += DescribeBattle();
        if (!isBusy) {
            _busySince = Clock::now();
            SnapIfNew(scene);
        }
        if (Clock::now() - _busySince > kBusyLimit) {
            throw DeadEnd(fmt::format("frame {}: {} has been changing scene or waiting for the server for {} s", _frame,
                                      scene, kBusyLimit.count()));
        }
        if (isBusy || hasWayOn || state != _lastState) {
            _quietFrames = 0;
            _hasTriedBack = false;
            _lastState = std::move(state);
            return;
        }
        _quietFrames += kWatchFrames;
        if (_quietFrames < kDeadEndFrames || !_hasTriedBack) return;
        UiDriver::Shot(fmt::format("monkey-{}-dead-end.png", _seed));
        throw DeadEnd(fmt::format("frame {}: no way on from {} for {} frames, back key included; can be touched:{}",
                                  _frame, scene, _quietFrames, DescribeTouchables()));
    }

    /// With VELTRUNE_SHOTS set, keeps a picture of every screen the run reaches: a scene with what can be touched.
    /// A run keeps at most `kShotLimit`, so that a long soak cannot fill the disk.
    void SnapIfNew(const std::string& scene) {
        const char* folder = std::getenv("VELTRUNE_SHOTS");
        if (!folder || _shownScreens.size() >= kShotLimit) return;
        // Which cards a hand or a list holds makes no other screen.
        std::set<std::string> paths;
        for (const UiDriver::Touchable& button : UiDriver::Buttons()) {
            std::string path = button.path;
            std::erase_if(path, [](char letter) { return letter >= '0' && letter <= '9'; });
            paths.insert(std::move(path));
        }
        if (!_shownScreens.insert(scene + " " + Join(std::vector(paths.begin(), paths.end()), " ")).second) return;
        UiDriver::Shot(std::filesystem::path(folder) /
                       fmt::format("monkey-{}-{:04}-{}.png", _seed, _shownScreens.size(), scene));
    }

    Vec2 RandomPoint() {
        return {_random.RangeFloat(-UiRoot::kWidth / 2.0f, UiRoot::kWidth / 2.0f),
                _random.RangeFloat(-UiRoot::kHeight / 2.0f, UiRoot::kHeight / 2.0f)};
    }

    /// The first round makes each kind of spoiling in turn, spread over the first part of the run; after it, one of
    /// any kind now and then.
    void MaybeSpoil() {
        const float roll = _random.Value();
        // One at a time, so that each failure that shows is that of the fault last made.
        if (!_expected.empty() || _isFaultPending) return;
        const size_t kinds = _firstRound.size();
        if (_made < kinds) {
            const auto due =
                static_cast<int>((_made + 1) * static_cast<size_t>(_frameLimit) / (kFirstRoundShare * kinds));
            if (_frame >= due) Spoil(_firstRound[_made++]);
        } else if (roll < kFaultChance) {
            Spoil(_firstRound[static_cast<size_t>(_random.Range(0, static_cast<int>(kinds)))]);
        }
    }

    void Spoil(const Spoiling& spoiling) {
        _seen = spoiling.seen;
        _cause = spoiling.cause;
        _pendingName = spoiling.name;
        _game.Server().Inject("", spoiling.fault);
        _isFaultPending = true;
        ++_faults;
    }

    /// What counts as the same thing to touch: the end of its path and its caption, so that what shows on many screens,
    /// such as the footer's tabs, soon counts as touched on all of them.
    static std::string Kind(const UiDriver::Touchable& button) {
        const size_t parent = button.path.rfind('/');
        const size_t start = parent == 0 || parent == std::string::npos ? 0 : button.path.rfind('/', parent - 1) + 1;
        return button.path.substr(start) + button.caption;
    }

    /// Favours what it has touched least, and by far, so that it gets around rather than back to where it was.
    Vec2 PickButton(const std::vector<UiDriver::Touchable>& buttons) {
        std::vector<float> weights;
        float total = 0;
        for (const UiDriver::Touchable& button : buttons) {
            const std::string key = Kind(button);
            const auto touches = static_cast<float>(1 + _touches[key]);
            total += weights.emplace_back(1.0f / (touches * touches));
        }
        float pick = _random.RangeFloat(0, total);
        size_t index = 0;
        while (index + 1 < buttons.size() && pick >= weights[index]) pick -= weights[index++];
        ++_touches[Kind(buttons[index])];
        return buttons[index].point;
    }

    void Move() {
        MaybeSpoil();
        if (_quietFrames >= kDeadEndFrames / 2 && !_hasTriedBack) {
            _hasTriedBack = true;
            return _ui.Back();
        }
        const std::vector<UiDriver::Touchable> buttons = UiDriver::Buttons();
        const int roll = _random.Range(0, 100);
        if (IsBoardWaiting() && roll < 30) {
            PlayOnBoard();
        } else if (roll < 60 && !buttons.empty()) {
            _ui.TapAt(PickButton(buttons));
        } else if (roll < 70) {
            _ui.TapAt(RandomPoint());
        } else if (roll < 80) {
            const Vec2 from = buttons.empty() || _random.Value() < 0.5f ? RandomPoint() : PickButton(buttons);
            _ui.Drag(from, _random.Value() < 0.5f ? RandomPoint() : from + (RandomPoint() * 0.3f),
                     _random.Range(2, 20));
        } else if (roll < 84) {
            _ui.Wheel(RandomPoint(), _random.RangeFloat(-5, 5));
        } else if (roll < 86) {
            _ui.Press(buttons.empty() ? RandomPoint() : PickButton(buttons));
            _ui.Frames(_random.Range(10, 60));
            _ui.Release();
        } else if (roll < 94 && Input::IsTextEntryActive()) {
            Type();
        } else if (roll < 94 && !buttons.empty()) {
            _ui.TapAt(PickButton(buttons));
        } else {
            _ui.Back();
        }
        _ui.Frames(_random.Range(1, 12));
    }

    void Type() {
        for (int i = _random.Range(0, 4); i > 0; --i) Input::InjectText({TextEvent::Kind::kBackspace});
        _ui.Type(kTexts[static_cast<size_t>(_random.Range(0, static_cast<int>(std::size(kTexts))))]);
        if (_random.Value() < 0.6f) _ui.Enter();
    }

    /// Moves on the board, which a random touch seldom makes.
    void PlayOnBoard() {
        BattleDriver driver(_ui);
        const int hand = static_cast<int>(shorthands::Player(shorthands::kMy).GetHandList().size());
        try {
            switch (_random.Range(0, 6)) {
                case 0:
                case 1:
                    if (hand > 0) driver.PlayCard(_random.Range(0, hand));
                    break;
                case 2: driver.Attack(_random.Range(0, 8), _random.Range(8, 16)); break;
                case 3: driver.Evolve(_random.Range(0, 8)); break;
                case 4: driver.TapSlot(_random.Range(0, 16)); break;
                default:
                    if (BattleDriver::IsWaitingForMove()) driver.EndTurn();
                    break;
            }
        } catch (const DeadEnd&) {
            throw;
        } catch (const std::exception&) {
            // The move was not to be made just then, or its card went meanwhile; the monkey tries something else.
            Input::InjectPointerUp(UiRoot::UiToScreen({0, 0}));
        }
    }

    LocalGame _game;
    UiDriver _ui{[this] { Step(); }};
    Random _random;
    int32_t _seed = 0;
    int _frameLimit;
    int _frame = 0;
    int _faults = 0;
    /// The kinds of spoiling in the order of the first round, and how many of it have been made.
    std::vector<Spoiling> _firstRound = Spoilings();
    size_t _made = 0;
    std::set<std::string_view> _met;
    std::string_view _pendingName;
    bool _isFaultPending = false;
    ServerReturnCode _seen = ServerReturnCode::kError;
    CallFault _cause = CallFault::kNone;
    std::vector<Expected> _expected;
    std::vector<std::string> _errors;
    std::set<std::string> _scenes;
    std::set<std::string> _shownScreens;
    std::map<std::string, int> _touches;
    std::string _lastState;
    int _quietFrames = 0;
    bool _hasTriedBack = false;
    Clock::time_point _busySince = Clock::now();
};

}  // namespace

/// A fresh player in every third run, so that the title, the naming and the tutorial are met; a veteran, who
/// reaches the rest of the game at once, in the others.
void PlayMonkey(int32_t seed) {
    Monkey monkey(seed, Options().frames);
    monkey.Play(seed % 3 != 0);
}

}  // namespace veltrune
