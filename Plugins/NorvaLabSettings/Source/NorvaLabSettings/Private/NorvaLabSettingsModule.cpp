#include "NorvaLabSettings.h"

#include "NorvaLabSettingsProduct.h"

#include "CoreGlobals.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Modules/ModuleManager.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Products/NorvaLabProductSubsystem.h"

/** The settings product's module: registers the product and, in a game, fills the framework's empty defaults. */
class FNorvaLabSettingsModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		NorvaLab::RegisterProduct(UNorvaLabSettingsProduct::StaticClass());
		// Before any asset that names the tag is loaded.
		NorvaLabSettings::GetMarkerColourTag();
		if (IsRunningCommandlet())
		{
			return;
		}
		NorvaLabSettings::FillProjectDefaults(
			*GetMutableDefault<UNorvaSettingsProjectSettings>(), *GetMutableDefault<UNorvaSettingsUIProjectSettings>());
	}
	void ShutdownModule() override { NorvaLab::UnregisterProduct(UNorvaLabSettingsProduct::StaticClass()); }
};

IMPLEMENT_MODULE(FNorvaLabSettingsModule, NorvaLabSettings)
