#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/json.h"
#include "engine/core/ref.h"
#include "framework/singleton.h"

namespace veltrune {

class CardMasterValue;
class FieldCardController;
class StagedFiles;

/// The local player's statistics of one battle, which go to the server with its result. A watcher counts nothing.
class BattleTotalityManager : public Singleton<BattleTotalityManager> {
public:
    static constexpr char kSaveFileName[] = "cWyKHs8wXZfjTc5RHJbyHpJcmL3jy2bR.dat";

    static bool IsItPossibleCounting();
    /// Ignores the opponent's cards.
    void AddUseCard(Ref<FieldCardController> card);
    void AddGivenDamage(int damage, bool killed);
    void AddKillCount();
    void AddComboCount();

    /// The "totality" of a result request. More cards than a deck holds drop all statistics.
    Json MakeRequestParam();

    /// "unit::support::equipment::damage::kill::combo".
    std::string Serialize() const;
    /// Throws on a malformed text.
    void Deserialize(std::string_view data);
    /// Into the battle save being written.
    void SaveFile(StagedFiles& save) const;
    /// A missing or damaged file clears the statistics.
    void LoadFile();
    static void RemoveFile();
    void Reset();

private:
    /// Counts by key, in the order of first appearance: "5:2,3:1".
    class Counter {
    public:
        template <class Key>
        void Add(Key key) {
            ++CountOf(static_cast<int>(key));
        }
        int AllCount() const;
        std::string Serialize() const;
        void Deserialize(std::string_view text);

    private:
        int16_t& CountOf(int key);

        std::vector<std::pair<int, int16_t>> _count;
    };

    /// The played cards of one kind: "total_rarities_classes".
    class UseCard {
    public:
        virtual ~UseCard() = default;
        virtual void Add(const CardMasterValue& card);
        virtual std::string Serialize() const;
        virtual void Deserialize(std::string_view text);
        int AllCount() const { return _rare.AllCount(); }

    private:
        Counter _rare;
        Counter _class;
    };

    /// Continues the text with "_categories_souls".
    class UseUnit : public UseCard {
    public:
        void Add(const CardMasterValue& card) override;
        std::string Serialize() const override;
        void Deserialize(std::string_view text) override;

    private:
        Counter _cate;
        Counter _soul;
    };

    std::optional<UseUnit> _unit;
    std::optional<UseCard> _support;
    std::optional<UseCard> _equipment;
    int _damage = 0;
    int _kill = 0;
    int _combo = 0;
};

}  // namespace veltrune
