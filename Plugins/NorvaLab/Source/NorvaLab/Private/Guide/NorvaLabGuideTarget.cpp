/*
 * Default for guide targets: every placement request is answered with false.
 */
#include "Guide/NorvaLabGuideTarget.h"

bool UNorvaLabGuideTarget::Resolve(const FNorvaLabConditionContext&, FNorvaLabTargetPlacement&) const { return false; }
