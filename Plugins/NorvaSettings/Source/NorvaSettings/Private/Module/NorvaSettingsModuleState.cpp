#include "Module/NorvaSettingsModuleState.h"

FNorvaSettingsModuleState& FNorvaSettingsModuleState::Get()
{
	// Lives until the process ends: module stop releases what it holds, never the record itself.
	static FNorvaSettingsModuleState State;
	return State;
}
