#include "Modules/ModuleManager.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

/**
 * The framework's UI module: its theme subsystem starts with the engine; starting lets narration
 * reach the screen stacks; stopping takes that back and drops the tweens still running.
 */
class FNorvaSettingsCoreUIModule : public IModuleInterface
{
public:
	void StartupModule() override { UNorvaSettingsCoreUIStackSubsystem::InstallNarrationHooks(); }
	void ShutdownModule() override
	{
		UNorvaSettingsCoreUINarrationSubsystem::SetScreenHooks(FNorvaSettingsCoreUINarrationScreenHooks());
		FNorvaSettingsCoreUITweens::Get().Clear();
	}
};

IMPLEMENT_MODULE(FNorvaSettingsCoreUIModule, NorvaSettingsCoreUI)
