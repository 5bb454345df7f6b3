// The output device's facts when the mixer gives the device in use no name:
// they name the system default when that is the device, else they are left
// out, so no fact reads "Playing through: .".

#include "Audio/AudioBindingsTestFixture.h"
#include "Audio/AudioTestSupport.h"
#include "Bindings/NorvaSettingAudioOutputBindings.h"

namespace
{
Audio::FAudioPlatformDeviceInfo MixerDevice(const FString& Id, const FString& Name, bool bDefault)
{
	Audio::FAudioPlatformDeviceInfo Info;
	Info.DeviceId = Id;
	Info.Name = Name;
	Info.NumChannels = 2;
	Info.bIsSystemDefault = bDefault;
	return Info;
}
} // namespace

TEST_F(FAudioBindingsTest, DeviceFactsWithoutANameForTheDeviceInUseSayWhichDeviceOrNothing)
{
	UNorvaSettingOutputDeviceBinding* Binding = MakeBound<UNorvaSettingOutputDeviceBinding, UNorvaSettingChoice>("Test.Audio.NamelessDevice");
	struct FCase
	{
		const char* Name;
		TArray<Audio::FAudioPlatformDeviceInfo> Devices;
		/** The facts for the system default, then for a device that is not connected. */
		TArray<FString> Expected;
	};
	const FCase Cases[] = {
		{"the system default, nameless", {MixerDevice("{a}", "", true), MixerDevice("{b}", "Headset", false)},
			{"Playing through: System Default.", "Not connected. Playing through System Default until it is back."}},
		{"the system default, named with blanks only", {MixerDevice("{a}", "  ", true)},
			{"Playing through: System Default.", "Not connected. Playing through System Default until it is back."}},
		{"another device, nameless", {MixerDevice("{b}", "", false), MixerDevice("{a}", "Speakers", true)}, {}},
		{"a named device", {MixerDevice("{b}", "Headset", false)},
			{"Playing through: Headset.", "Not connected. Playing through Headset until it is back."}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Audio::FScriptedAudioMixerPlatform::Get().SetOutputDevices(Case.Devices, Case.Devices[0].DeviceId);
		Audio->GetDeviceWatcher()->Refresh();
		NorvaSettingsTest::SettleAudioThread();
		TArray<FString> Texts;
		for (const char* Value : {"SystemDefault", "{phones}"})
		{
			TArray<FNorvaSettingFact> Facts;
			Binding->CallGetFacts(Context(), Value, Facts);
			for (const FNorvaSettingFact& Fact : Facts)
			{
				Texts.Add(Fact.Text.ToString());
			}
		}
		EXPECT_EQ(Texts, Case.Expected);
	}
}
