/*
 * Advances the clocks of two clips together and passes the rig the second input's share of the
 * pose.
 */
#include "engine/anim/clip_mixer.h"

namespace veltrune {

void ClipMixer::Connect(int input, std::shared_ptr<ClipPlayer> player) {
    _rig.Release();
    _players.at(input) = std::move(player);
    Wake(*this);
}

void ClipMixer::Advance(float seconds) {
    const float total = _weights[0] + _weights[1];
    if (!IsEnabled() || total <= 0) return;
    std::array<Rig::Input, 2> inputs;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (!_players[i]) continue;
        // While the other input has weight, one at 0 still keeps time, so it is in step when faded
        // in.
        _players[i]->elapsed += seconds;
        if (_weights[i] > 0) inputs[i] = {_players[i]->clip.get(), _players[i]->elapsed};
    }
    // Weights 0.2 and 0.6 give a share of 0.75 at a strength of 0.8, or of 1 when normalised.
    _rig.Apply(GetObject(), inputs, _weights[1] / total, _normalizesWeights ? 1 : std::min(total, 1.0f));
}

}  // namespace veltrune
