#pragma once

#include "fx/particle/particle_base.h"
#include "shared/php_define.h"

namespace veltrune {

/// The glow around a hand card, coloured by the card's kind.
class FieldCardParticleFrameBase : public ParticleBase {
public:
    virtual void Init(CardKind kind) = 0;

    /// Colours the system of each direct child, and the root's own if asked to.
    void SetFrameColor(const Color& color, bool includesRoot);
};

class FieldCardParticleFrame : public FieldCardParticleFrameBase {
public:
    void Init(CardKind kind) override;
};

class FieldCardParticleFrameHighlight : public FieldCardParticleFrameBase {
public:
    void Init(CardKind kind) override;
};

}  // namespace veltrune
