#include "Misc/App.h"

#include "Misc/ConfigCacheIni.h"

#include <string>

namespace
{
std::string& ProjectNameStorage()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static std::string* const Name = new std::string();
	return *Name;
}
} // namespace

const TCHAR* FApp::GetProjectName()
{
	return ProjectNameStorage().c_str();
}

void FApp::SetProjectName(const TCHAR* InProjectName)
{
	ProjectNameStorage() = InProjectName ? InProjectName : "";
}

float FApp::GetUnfocusedVolumeMultiplier()
{
	if (!bUnfocusedVolumeMultiplierInitialised)
	{
		bUnfocusedVolumeMultiplierInitialised = true;
		if (GConfig)
		{
			GConfig->GetFloat("Audio", "UnfocusedVolumeMultiplier", UnfocusedVolumeMultiplier, GEngineIni);
		}
	}
	return UnfocusedVolumeMultiplier;
}

void FApp::SetUnfocusedVolumeMultiplier(float InVolumeMultiplier)
{
	UnfocusedVolumeMultiplier = InVolumeMultiplier;
	bUnfocusedVolumeMultiplierInitialised = true;
	// As the engine does: the value is also written to the engine configuration.
	if (GConfig)
	{
		GConfig->SetFloat("Audio", "UnfocusedVolumeMultiplier", UnfocusedVolumeMultiplier, GEngineIni);
	}
}
