#pragma once

#include <string>
#include <vector>
#include "data/master/support_master.h"

namespace veltrune {

class FieldCharacterController;

/// What a keyword window says.
class EffectDetailModel {
public:
    /// Keywords are marked in `detail` as "((word))", or by the glossary's own brackets.
    EffectDetailModel(std::string title, std::string_view detail, bool isEquip, bool isTerminology);

    // An unknown card or term gives empty texts.
    static EffectDetailModel CreateFromCardId(uint32_t cardId);
    static EffectDetailModel CreateFromTerminology(std::string_view term);
    static EffectDetailModel CreateFromGrantingEffect(const FieldCharacterController& unit);
    static EffectDetailModel CreateFromAddSupports(const std::vector<SupportMasterValue::Ptr>& supports);

    const std::string& GetTitle() const { return _title; }
    const std::string& GetDetail() const { return _detail; }
    /// The keywords of the text that the glossary knows.
    const std::vector<std::string>& GetTerminology() const { return _terminorogy; }
    bool IsEquip() const { return _isEquip; }
    bool IsTerminology() const { return _isTerminology; }

private:
    std::string _title;
    std::string _detail;
    std::vector<std::string> _terminorogy;
    bool _isEquip;
    bool _isTerminology;
};

}  // namespace veltrune
