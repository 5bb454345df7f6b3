// The audio modulation stand-ins: absent until mounted, each version's
// library under the plug-in's path while mounted, gone again afterwards.

#include "AudioStandIns.h"
#include "Interfaces/IPluginManager.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
UClass* FindLibrary()
{
	return FindObject<UClass>(nullptr, "/Script/AudioModulation.AudioModulationStatics");
}
// Looked up afresh on each call, and null while no library is mounted.
UFunction* FindSet()
{
	UClass* Library = FindLibrary();
	return Library ? Library->FindFunctionByName(FName("SetGlobalBusMixValue")) : nullptr;
}
} // namespace

TEST(AudioStandInsTest, EachVersionShowsItsLibraryOnlyWhileMounted)
{
	EXPECT_EQ(FindLibrary(), nullptr);
	EXPECT_EQ(FindObject<UClass>(nullptr, "/Script/AudioModulation.SoundControlBus"), nullptr);
	struct FCase
	{
		const char* Plugin;
		int32 SetParameters;
	};
	for (const FCase& Case : {FCase{"AudioModulation", 4}, FCase{"AudioModulationChanged", 3}})
	{
		SCOPED_TRACE(Case.Plugin);
		{
			// The inner block ends the mount before the check that the library is gone.
			FScopedPluginMount Mount(Case.Plugin);
			ASSERT_TRUE(Mount.IsMounted());
			ASSERT_NE(FindLibrary(), nullptr);
			// The very same class object must appear at the path, moved there and not copied.
			EXPECT_EQ(FindObject<UClass>(nullptr, "/Script/AudioModulation.SoundControlBus"), USoundControlBus::StaticClass());
			ASSERT_NE(FindSet(), nullptr);
			EXPECT_TRUE(FindSet()->HasAnyFunctionFlags(FUNC_Static));
			EXPECT_EQ(FindSet()->NumParms, Case.SetParameters);

			TStrongObjectPtr<USoundControlBus> Bus(NewObject<USoundControlBus>());
			// Parameters are written at the offsets reflection reports, so one piece of code
			// serves both signatures. The rest of the buffer stays zero: a null world context and,
			// in the version that has it, a FadeTime of 0.
			TArray<uint8> Parms(size_t(FindSet()->ParmsSize), 0);
			*reinterpret_cast<USoundControlBus**>(Parms.data() + FindSet()->GetParamOffset(1)) = Bus.Get();
			*reinterpret_cast<float*>(Parms.data() + FindSet()->GetParamOffset(2)) = 0.4f;
			FindSet()->Invoke(nullptr, Parms.data());
			EXPECT_EQ(NorvaAudioStandIns::GetGlobalBusMixValue(Bus.Get()), TOptional<float>(0.4f));
			ASSERT_FALSE(NorvaAudioStandIns::GetCalls().empty());
			EXPECT_EQ(NorvaAudioStandIns::GetCalls().back().Function, "SetGlobalBusMixValue");
		}
		EXPECT_EQ(FindLibrary(), nullptr) << "unmounted";
		// The log outlives the mount. Left uncleared, the first version's call would satisfy the
		// second version's check that something was recorded.
		NorvaAudioStandIns::ClearCalls();
	}
}
