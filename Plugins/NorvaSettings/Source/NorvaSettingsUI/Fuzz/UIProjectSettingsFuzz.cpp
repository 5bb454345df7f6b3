// The UI project settings read from the game's config: whatever the ini text
// holds, the settings screens', the menu framework's and the settings'
// project settings load, and every Z order and duration the code reads comes
// back as the file gave it when it is in range and held at the nearest bound
// (the default for a NaN) when not, so that the offsets added to a Z order
// fit an int and a duration counts in whole seconds.
//
// Input: the text of the game's config file.

#include "NorvaFuzz.h"

#include "Misc/ConfigCacheIni.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "UObject/StrongObjectPtr.h"

#include <string>

namespace
{
/** The largest offset any reader adds to a Z order of the project settings. */
constexpr int64 LargestZOrderOffset = 30;

struct FConfigScene
{
	FConfigScene() { FConfigCacheIni::InitializeConfigSystem(); }
	static void Ensure() { static FConfigScene Scene; }
};

template <class TSettings>
TStrongObjectPtr<TSettings> Load()
{
	TStrongObjectPtr<TSettings> Settings(NewObject<TSettings>());
	Settings->LoadConfig();
	return Settings;
}

void CheckZOrder(const char* Key, int32 Raw, int32 Used)
{
	const int32 Max = NorvaSettingsCore::MaxProjectZOrder;
	FUZZ_CHECK(Used >= -Max && Used <= Max, std::string(Key) + " used as " + std::to_string(Used));
	FUZZ_CHECK(int64(Used) + LargestZOrderOffset <= int64(MAX_int32), std::string(Key) + " leaves no room");
	FUZZ_CHECK(Raw < -Max || Raw > Max || Used == Raw, std::string(Key) + " " + std::to_string(Raw) + " changed to " + std::to_string(Used));
}

void CheckSeconds(const char* Key, float Raw, float Used, float Default)
{
	FUZZ_CHECK(Used >= 0.f && Used <= 3600.f, std::string(Key) + " used as " + std::to_string(Used));
	if (Raw >= 0.f && Raw <= 3600.f)
	{
		FUZZ_CHECK(Used == Raw, std::string(Key) + " " + std::to_string(Raw) + " changed to " + std::to_string(Used));
	}
	else if (FMath::IsNaN(Raw))
	{
		FUZZ_CHECK(Used == Default, std::string(Key) + " NaN used as " + std::to_string(Used));
	}
	else
	{
		FUZZ_CHECK(Used == (Raw < 0.f ? 0.f : 3600.f), std::string(Key) + " " + std::to_string(Raw) + " used as " + std::to_string(Used));
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FConfigScene::Ensure();
	FConfigFile Game;
	Game.ProcessInputFileContents(std::string_view(reinterpret_cast<const char*>(Data), Size));
	GConfig->Add(GGameIni, Game);

	const TStrongObjectPtr<UNorvaSettingsUIProjectSettings> Screens = Load<UNorvaSettingsUIProjectSettings>();
	const TStrongObjectPtr<UNorvaSettingsCoreUISettings> Framework = Load<UNorvaSettingsCoreUISettings>();
	const TStrongObjectPtr<UNorvaSettingsProjectSettings> Settings = Load<UNorvaSettingsProjectSettings>();

	CheckZOrder("ViewportZOrder", Framework->ViewportZOrder, Framework->GetViewportZOrder());
	CheckZOrder("AboveGameZOrder", Framework->AboveGameZOrder, Framework->GetAboveGameZOrder());
	CheckZOrder("SubtitleZOrder", Settings->SubtitleZOrder, Settings->GetSubtitleZOrder());
	CheckSeconds("ConfirmationTimeoutSeconds", Settings->ConfirmationTimeoutSeconds, Settings->GetConfirmationTimeoutSeconds(), 15.f);
	CheckSeconds("KeyCaptureTimeoutSeconds", Screens->KeyCaptureTimeoutSeconds, Screens->GetKeyCaptureTimeoutSeconds(), 10.f);
	// The countdown text counts whole seconds.
	FUZZ_CHECK(FMath::CeilToInt(Settings->GetConfirmationTimeoutSeconds()) >= 0, "countdown");
	return 0;
}
