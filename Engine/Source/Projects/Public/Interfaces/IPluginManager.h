#pragma once
// The plug-ins a project can enable. The engine's optional plug-ins are not
// part of this layer; what stands in for one registers here while the
// program starts, off. A plug-in is enabled (its modules start) when the
// project lists it in the section [Plugins] of the engine configuration
// (+EnabledPlugins=Name, read by MountProjectPlugins at engine start, which
// also takes -EnablePlugins=A,B from the command line), or when a test
// mounts it; unmounting stops it again.

#include "CoreMinimal.h"

class IPlugin
{
public:
	virtual ~IPlugin() = default;
	virtual const FString& GetName() const = 0;
	/** Its modules have started and not stopped since. */
	virtual bool IsEnabled() const = 0;
};

/** What a stand-in does when its plug-in's modules start and stop. */
struct FPluginStandInDescriptor
{
	FString Name;
	TFunction<void()> Mount;
	TFunction<void()> Unmount;
};

class IPluginManager
{
public:
	static IPluginManager& Get();

	/** A plug-in this program knows, enabled or not; null for an unknown name (names ignore case). */
	TSharedPtr<IPlugin> FindPlugin(std::string_view Name) const;
	/** The enabled plug-ins, in the order they were mounted. */
	TArray<TSharedRef<IPlugin>> GetEnabledPlugins() const;

	/** Called while the program starts; a second stand-in of the same name is refused. */
	bool RegisterStandIn(FPluginStandInDescriptor Descriptor);

	/** Mounts every plug-in the project's engine configuration or -EnablePlugins= lists; unknown names are logged and skipped. */
	void MountProjectPlugins();
	/** Starts the plug-in; false when unknown or already enabled. */
	bool MountPlugin(std::string_view Name);
	/** Stops the plug-in; false when unknown or not enabled. */
	bool UnmountPlugin(std::string_view Name);
	/** Stops every enabled plug-in, last mounted first (engine exit). */
	void UnmountAllPlugins();

	struct FImpl;
	IPluginManager();
	~IPluginManager();
	IPluginManager(const IPluginManager&) = delete;
	IPluginManager& operator=(const IPluginManager&) = delete;

private:
	FImpl* Impl;
};

/** Mounts a plug-in for the scope of a test case (unmounts it at the end when this mounted it). */
class FScopedPluginMount
{
public:
	explicit FScopedPluginMount(std::string_view Name)
		: PluginName(Name)
		, bMounted(IPluginManager::Get().MountPlugin(Name))
	{
	}
	~FScopedPluginMount()
	{
		if (bMounted)
		{
			IPluginManager::Get().UnmountPlugin(PluginName);
		}
	}
	FScopedPluginMount(const FScopedPluginMount&) = delete;
	FScopedPluginMount& operator=(const FScopedPluginMount&) = delete;
	bool IsMounted() const { return bMounted; }

private:
	FString PluginName;
	bool bMounted;
};
