#include "Modules/ModuleManager.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "NorvaSettingsCoreUITweens.h"

/** The framework's UI module: its theme subsystem starts with the engine; stopping drops the tweens still running. */
class FNorvaSettingsCoreUIModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		// The theme subsystem installs a key-name provider and removes it again when the engine goes,
		// which may be while the program's statics are destroyed. The core services keep the provider
		// in storage made on first use: use it now, before any engine, so that it outlives one.
		NorvaSettingsCore::GetKeyDisplayName(EKeys::SpaceBar, ENorvaSettingsCoreGamepadFamily::Generic);
	}
	void ShutdownModule() override { FNorvaSettingsCoreUITweens::Get().Reset(); }
};

IMPLEMENT_MODULE(FNorvaSettingsCoreUIModule, NorvaSettingsCoreUI)
