// The town's share of a play frame: the level clocks, the appeal and what it
// drives, the lightning power-up, then the updates in their order and the
// engine's object pass. The play state and the headless runner both run it;
// the parts the town does not own are reached through the hooks.
#pragma once

class CTownFrameHooks
{
public:
    virtual ~CTownFrameHooks() {}
    // The bar and the top bar.
    virtual void UpdateBars() {}
    // The timed events.
    virtual void UpdateEvents() {}
    // Goals, tips, signs and the ambient track.
    virtual void UpdateGoalsAndSigns() {}
    // The mayor, the foreman, the appeal radius and the screen's controls.
    virtual void UpdateRest() {}
    // Every sprite's logic once.
    virtual void ObjectPass() {}
};

// One frame after the play state has set the sub-state, the delta and the
// game clock.
void Town_PlayFrame(CTownFrameHooks& hooks);
