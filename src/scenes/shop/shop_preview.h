#pragma once

#include <functional>
#include <memory>

#include "framework/widget/widget_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

struct LeaderSkinMasterValue;
struct LeaderSkinShopMasterValue;
struct MatMasterValue;
struct MatShopMasterValue;
struct PreviewMasterValue;
struct SleeveMasterValue;
struct SleeveShopMasterValue;

/// What every preview has, whatever it shows: its "BeforeButton" and "NextButton" run the page's handlers, which free
/// the click lock themselves. Without a handler a button only frees the lock.
class ShopPreview : public WidgetBase {
public:
    using Handler = std::function<void(Action processEnd)>;

    void SetBeforeButtonCallback(Handler callback) { _beforeCallback = std::move(callback); }
    void SetNextButtonCallback(Handler callback) { _nextCallback = std::move(callback); }

protected:
    void BindButtons(int index);
    /// The battle background of a class, and its class button.
    void SetBackground(const PreviewMasterValue& previewMaster);
    void SetClassButton(int leaderClass);
    /// With no item after this one, the next button goes and the before button takes its place at `beforeY`.
    void EndAt(bool isLast, float beforeY);

private:
    Handler _beforeCallback;
    Handler _nextCallback;
};

/// A mock-up of the battle board that wears one cosmetic of a shop item. The set-up is a fixed sequence of steps, each
/// preview changing those that concern it.
template <class ShopValue_T, class DataValue_T>
class ShopPreviewBase : public ShopPreview {
public:
    virtual void Init(uint32_t shopItemID, int index) {
        std::shared_ptr<const ShopValue_T> shopMaster;
        std::shared_ptr<const DataValue_T> dataMaster;
        Init(shopItemID, index, shopMaster, dataMaster);
    }

protected:
    void Init(uint32_t shopItemID, int index, std::shared_ptr<const ShopValue_T>& shopMaster,
              std::shared_ptr<const DataValue_T>& dataMaster);

    virtual uint32_t GetPreviewID(const ShopValue_T& /*shopMaster*/, int /*index*/) const { return 0; }
    virtual uint32_t GetDataID(const ShopValue_T& /*shopMaster*/, int /*index*/) const { return 0; }
    virtual std::shared_ptr<const ShopValue_T> GetShopMaster(uint32_t shopItemID, int index) const = 0;
    virtual std::shared_ptr<const DataValue_T> GetDataMaster(uint32_t dataID) const = 0;
    virtual void SetMat(const DataValue_T& /*dataMaster*/, const PreviewMasterValue& /*previewMaster*/) {}
    virtual void SetSleeve(const DataValue_T& /*dataMaster*/, const PreviewMasterValue& /*previewMaster*/) {}
    virtual void SetSkin(const DataValue_T& /*dataMaster*/, const PreviewMasterValue& /*previewMaster*/) {}
    virtual void SetBackground(const DataValue_T& /*dataMaster*/, const PreviewMasterValue& previewMaster) {
        ShopPreview::SetBackground(previewMaster);
    }
    virtual void SetClassButton(const DataValue_T& dataMaster, const PreviewMasterValue& previewMaster);
};

class SleevePreview : public ShopPreviewBase<SleeveShopMasterValue, SleeveMasterValue> {
public:
    static Ref<SleevePreview> Create(uint32_t itemId, int index, Ref<Object> parent);
    void Init(uint32_t shopItemID, int index) override;

protected:
    uint32_t GetPreviewID(const SleeveShopMasterValue& shopMaster, int index) const override;
    uint32_t GetDataID(const SleeveShopMasterValue& shopMaster, int index) const override;
    std::shared_ptr<const SleeveShopMasterValue> GetShopMaster(uint32_t shopItemID, int index) const override;
    std::shared_ptr<const SleeveMasterValue> GetDataMaster(uint32_t dataID) const override;
    void SetMat(const SleeveMasterValue& dataMaster, const PreviewMasterValue& previewMaster) override;
    void SetSleeve(const SleeveMasterValue& dataMaster, const PreviewMasterValue& previewMaster) override;
    void SetSkin(const SleeveMasterValue& dataMaster, const PreviewMasterValue& previewMaster) override;
};

class MatPreview : public ShopPreviewBase<MatShopMasterValue, MatMasterValue> {
public:
    static Ref<MatPreview> Create(uint32_t itemId, int index, Ref<Object> parent);
    void Init(uint32_t shopItemID, int index) override;

protected:
    uint32_t GetPreviewID(const MatShopMasterValue& shopMaster, int index) const override;
    uint32_t GetDataID(const MatShopMasterValue& shopMaster, int index) const override;
    std::shared_ptr<const MatShopMasterValue> GetShopMaster(uint32_t shopItemID, int index) const override;
    std::shared_ptr<const MatMasterValue> GetDataMaster(uint32_t dataID) const override;
    void SetMat(const MatMasterValue& dataMaster, const PreviewMasterValue& previewMaster) override;
    void SetSkin(const MatMasterValue& dataMaster, const PreviewMasterValue& previewMaster) override;
};

/// Also floats the skin's gifts beside the board, and plays the leader's voice.
class LeaderSkinPreview : public ShopPreviewBase<LeaderSkinShopMasterValue, LeaderSkinMasterValue> {
public:
    static Ref<LeaderSkinPreview> Create(uint32_t itemId, int index, Ref<Object> parent);
    void Init(uint32_t shopItemID, int index) override;

protected:
    uint32_t GetPreviewID(const LeaderSkinShopMasterValue& shopMaster, int index) const override;
    uint32_t GetDataID(const LeaderSkinShopMasterValue& shopMaster, int index) const override;
    std::shared_ptr<const LeaderSkinShopMasterValue> GetShopMaster(uint32_t shopItemID, int index) const override;
    std::shared_ptr<const LeaderSkinMasterValue> GetDataMaster(uint32_t dataID) const override;
    void SetMat(const LeaderSkinMasterValue& dataMaster, const PreviewMasterValue& previewMaster) override;
    void SetSkin(const LeaderSkinMasterValue& dataMaster, const PreviewMasterValue& previewMaster) override;

private:
    void SetItemPreview(const std::string& cardIdStr, const std::string& sleeveIdStr);
};

}  // namespace veltrune
