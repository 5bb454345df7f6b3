// The text-to-speech plug-in stand-in: found at its class path only while
// mounted, made by an engine started then, speaking on active channels.

#include "Engine/Engine.h"
#include "EngineLoop.h"
#include "Interfaces/IPluginManager.h"
#include "Subsystems/EngineSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "TextToSpeechStandIn.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// The class is looked up by path at run time, so a missing plug-in gives a null pointer that the
// test can check.
const char* const ClassPath = "/Script/TextToSpeech.TextToSpeechEngineSubsystem";

UClass* FindPluginClass() { return FindObject<UClass>(nullptr, ClassPath); }
} // namespace

TEST(TextToSpeechStandIn, TheSubsystemExistsOnlyWhileThePluginIsMounted)
{
	FScopedTestProject Project;
	EXPECT_EQ(FindPluginClass(), nullptr);
	UClass* Class = nullptr;
	{
		FScopedPluginMount Plugin(NorvaTextToSpeechStandIn::PluginName);
		ASSERT_TRUE(Plugin.IsMounted());
		Class = FindPluginClass();
		ASSERT_NE(Class, nullptr);
		EXPECT_TRUE(Class->IsChildOf(UEngineSubsystem::StaticClass()));
		// Declared after the mount, so the loop is destroyed before the plug-in is unmounted.
		FEngineLoop Loop;
		ASSERT_TRUE(Loop.Init());
		UObject* Subsystem = GEngine->GetEngineSubsystemBase(Class);
		ASSERT_NE(Subsystem, nullptr);

		// Clearing the log here makes the count at the end cover only the calls below.
		NorvaTextToSpeechStandIn::ResetCalls();
		// Starts as the opposite of the expected answer, so a call that wrote no result would fail
		// the check.
		bool bExists = true;
		ASSERT_TRUE(CallFunctionByName<bool(FName)>(Subsystem, "DoesChannelExist", &bExists, FName("Menu")));
		EXPECT_FALSE(bExists);
		CallFunctionByName<void(FName)>(Subsystem, "AddDefaultChannel", FName("Menu"));
		// The channel has been added but not activated, so this line must not start speech.
		CallFunctionByName<void(FName, const FString&)>(Subsystem, "SpeakOnChannel", FName("Menu"), FString("Not active yet"));
		bool bSpeaking = true;
		CallFunctionByName<bool(FName)>(Subsystem, "IsSpeakingOnChannel", &bSpeaking, FName("Menu"));
		EXPECT_FALSE(bSpeaking);
		CallFunctionByName<void(FName)>(Subsystem, "ActivateChannel", FName("Menu"));
		CallFunctionByName<void(FName, const FString&)>(Subsystem, "SpeakOnChannel", FName("Menu"), FString("Hello"));
		CallFunctionByName<bool(FName)>(Subsystem, "IsSpeakingOnChannel", &bSpeaking, FName("Menu"));
		EXPECT_TRUE(bSpeaking);
		CallFunctionByName<void(FName)>(Subsystem, "StopSpeakingOnChannel", FName("Menu"));
		CallFunctionByName<bool(FName)>(Subsystem, "IsSpeakingOnChannel", &bSpeaking, FName("Menu"));
		EXPECT_FALSE(bSpeaking);
		// Nine calls are one existence check, one add, two speaks, three speaking queries, one
		// activation and one stop. Queries and the line on the inactive channel count too.
		EXPECT_EQ(NorvaTextToSpeechStandIn::GetCalls().Num(), 9);
		Loop.Exit();
	}
	EXPECT_EQ(FindPluginClass(), nullptr);
	// Class still holds the pointer found while mounted and serves only as the lookup key here.
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	// An engine without the plug-in makes no instance of the class.
	EXPECT_EQ(GEngine->GetEngineSubsystemBase(Class), nullptr);
	Loop.Exit();
	EngineTestState::Reset();
}
