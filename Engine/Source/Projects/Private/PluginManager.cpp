/*
 * Keeps the plug-ins this program knows and the order in which they were mounted. Registration
 * adds an entry that is off; mounting looks it up by name, marks it enabled, appends it to the
 * mount order and runs its callback, and unmounting undoes this. Both lists share the same plug-in
 * objects, and an object's enabled flag must agree with its presence in the mount order. A plug-in
 * has to be registered before the project's list is mounted, because unknown names are skipped.
 */
#include "Interfaces/IPluginManager.h"

#include "Logging/LogMacros.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "Misc/StringUtils.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogPluginManager, Log, All);

namespace
{
class FStandInPlugin : public IPlugin
{
public:
	explicit FStandInPlugin(FPluginStandInDescriptor InDescriptor)
		: Descriptor(std::move(InDescriptor))
	{
	}
	const FString& GetName() const override { return Descriptor.Name; }
	bool IsEnabled() const override { return bEnabled; }

	FPluginStandInDescriptor Descriptor;
	bool bEnabled = false;
};
} // namespace

struct IPluginManager::FImpl
{
	TArray<TSharedRef<FStandInPlugin>> Plugins;
	/** Enabled plug-ins in mount order. */
	TArray<TSharedRef<FStandInPlugin>> Enabled;

	// A linear search that ignores case; null when no name matches.
	TSharedPtr<FStandInPlugin> Find(std::string_view Name) const
	{
		for (const TSharedRef<FStandInPlugin>& Plugin : Plugins)
		{
			if (StringUtils::EqualsIgnoreCase(Plugin->GetName(), Name))
			{
				return Plugin;
			}
		}
		return nullptr;
	}
};

IPluginManager& IPluginManager::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static IPluginManager* const Manager = new IPluginManager();
	return *Manager;
}

IPluginManager::IPluginManager()
	: Impl(new FImpl())
{
}

IPluginManager::~IPluginManager()
{
	delete Impl;
}

TSharedPtr<IPlugin> IPluginManager::FindPlugin(std::string_view Name) const
{
	return Impl->Find(Name);
}

TArray<TSharedRef<IPlugin>> IPluginManager::GetEnabledPlugins() const
{
	// The caller gets its own array, so mounting or unmounting while walking it does not disturb
	// the walk.
	return TArray<TSharedRef<IPlugin>>(Impl->Enabled.begin(), Impl->Enabled.end());
}

bool IPluginManager::RegisterStandIn(FPluginStandInDescriptor Descriptor)
{
	// Find ignores case, so "Foo" is refused once "foo" is registered.
	if (Descriptor.Name.empty() || Impl->Find(Descriptor.Name))
	{
		UE_LOG(LogPluginManager, Error, "A plug-in named '%s' cannot be registered twice or without a name.", Descriptor.Name.c_str());
		return false;
	}
	Impl->Plugins.push_back(std::make_shared<FStandInPlugin>(std::move(Descriptor)));
	return true;
}

void IPluginManager::MountProjectPlugins()
{
	TArray<FString> Names;
	if (GConfig)
	{
		GConfig->GetArray("Plugins", "EnabledPlugins", Names, GEngineIni);
	}
	// -EnablePlugins=A,B adds to the project's list for one run.
	FString FromCommandLine;
	// The final false keeps the value from ending at the first comma, so "A,B" arrives whole and
	// is split below.
	if (FParse::Value(FCommandLine::Get(), TEXT("EnablePlugins="), FromCommandLine, false))
	{
		for (const std::string& Name : StringUtils::ParseIntoArray(FromCommandLine, ","))
		{
			Names.push_back(Name);
		}
	}
	for (const FString& Name : Names)
	{
		// Blanks around a name are dropped, so "A, B" finds B too.
		const FString Trimmed = StringUtils::TrimStartAndEnd(Name);
		const TSharedPtr<FStandInPlugin> Plugin = Impl->Find(Trimmed);
		if (!Plugin)
		{
			UE_LOG(LogPluginManager, Warning, "The project enables the plug-in '%s', which this program does not have.", Trimmed.c_str());
			continue;
		}
		// A name given both in the configuration and on the command line is mounted only once.
		if (!Plugin->bEnabled)
		{
			MountPlugin(Trimmed);
		}
	}
}

bool IPluginManager::MountPlugin(std::string_view Name)
{
	const TSharedPtr<FStandInPlugin> Plugin = Impl->Find(Name);
	if (!Plugin || Plugin->bEnabled)
	{
		return false;
	}
	// The flag and the list are updated before the callback runs. A callback that asks sees the
	// plug-in enabled, and plug-ins it mounts itself come later in the order, so UnmountAllPlugins
	// stops them first.
	Plugin->bEnabled = true;
	Impl->Enabled.push_back(Plugin);
	if (Plugin->Descriptor.Mount)
	{
		Plugin->Descriptor.Mount();
	}
	UE_LOG(LogPluginManager, Log, "Mounted plug-in %s", Plugin->GetName().c_str());
	return true;
}

bool IPluginManager::UnmountPlugin(std::string_view Name)
{
	const TSharedPtr<FStandInPlugin> Plugin = Impl->Find(Name);
	if (!Plugin || !Plugin->bEnabled)
	{
		return false;
	}
	// The callback runs while the plug-in still counts as enabled; the flag and the list entry go
	// afterwards.
	if (Plugin->Descriptor.Unmount)
	{
		Plugin->Descriptor.Unmount();
	}
	Plugin->bEnabled = false;
	// Only the mount order loses the entry. The plug-in stays registered and can be mounted again.
	Impl->Enabled.erase(std::remove(Impl->Enabled.begin(), Impl->Enabled.end(), Plugin), Impl->Enabled.end());
	return true;
}

void IPluginManager::UnmountAllPlugins()
{
	// The end of the list is read afresh on each pass, since UnmountPlugin shortens it and a
	// callback may change it as well.
	while (!Impl->Enabled.empty())
	{
		const FString Name = Impl->Enabled.back()->GetName();
		UnmountPlugin(Name);
	}
}
