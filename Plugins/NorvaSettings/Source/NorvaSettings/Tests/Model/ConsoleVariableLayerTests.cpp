// The framework's console-variable layer against the layers around it: the
// player's console value on top, scalability and project values below.

#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Bindings/NorvaSettingsEngineServices.h"

#include "Features/IModularFeatures.h"
#include "HAL/IConsoleManager.h"
#include "Vendor/LatencyFeatureFakes.h"
#include "Misc/OutputDevice.h"

#include <gtest/gtest.h>

namespace
{
// The flags hold more than the layer, so the mask keeps just the part that tells who set the value
// in effect.
uint32 LayerOf(const IConsoleVariable* Variable)
{
	return uint32(Variable->GetFlags() & ECVF_SetByMask);
}

/** A variable registered for one test, counting every set, removed afterwards. */
template <class T>
struct FTestVariable
{
	FTestVariable(const char* InName, const T& Default)
		: Name(InName), Variable(IConsoleManager::Get().RegisterConsoleVariable(InName, Default, TEXT("test variable")))
	{
		// Added after registration, so the default value is not counted. The lambda keeps the
		// address of this object, which must therefore stay where it is while the variable is
		// registered.
		Variable->OnChangedDelegate().AddLambda([this](IConsoleVariable*) { ++Changes; });
	}
	~FTestVariable() { IConsoleManager::Get().UnregisterConsoleObject(Variable); }
	IConsoleVariable* operator->() const { return Variable; }

	FString Name;
	IConsoleVariable* Variable;
	// Counts change notifications, which can arrive even when the value in effect stays the same.
	int32 Changes = 0;
};

// The assertion returns from this helper only; the calling test goes on after a failure.
void TypeInConsole(const FString& Line)
{
	FRecordingOutputDevice Ar;
	ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(*Line, Ar, nullptr)) << Line;
}

TEST(NorvaSettingsConsoleVariables, AConsoleValueStaysOnTopOfTheFrameworkLayer)
{
	FTestVariable<int32> Var("norva.test.cvarlayer.console", 0);
	TypeInConsole("norva.test.cvarlayer.console 7");

	// Succeeds although the value is not in effect: 3 is stored beneath the console's 7.
	EXPECT_TRUE(NorvaSettings::SetConsoleVariable(Var.Name, "3"));
	EXPECT_EQ(Var->GetInt(), 7);
	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByConsole));
	// Answers for the layer in effect, not for whether the framework has a value stored
	// underneath.
	EXPECT_FALSE(NorvaSettings::IsConsoleVariableSetByFramework(Var.Name));

	// The polite release sees the console value in effect and removes nothing.
	EXPECT_TRUE(NorvaSettings::ReleaseConsoleVariable(Var.Name));
	// Peels off the console value by hand, which brings the stored 3 to the surface.
	Var->Unset(ECVF_SetByConsole);
	EXPECT_EQ(Var->GetInt(), 3) << "the release must have kept the framework's value";
	EXPECT_TRUE(NorvaSettings::IsConsoleVariableSetByFramework(Var.Name));

	// Now the framework's layer is in effect, so the release takes it away.
	EXPECT_TRUE(NorvaSettings::ReleaseConsoleVariable(Var.Name));
	// With console and framework values both gone, only the registered default of 0 is left.
	EXPECT_EQ(Var->GetInt(), 0);
	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByConstructor));
}

TEST(NorvaSettingsConsoleVariables, UnsetExposesTheLayerBelowAndKeepsHigherOnes)
{
	FTestVariable<float> Var("norva.test.cvarlayer.below", 1.0f);
	// Scalability ranks below the framework's layer, so this 0.5 is what should reappear once the
	// framework's value is removed.
	Var->Set(TEXT("0.5"), ECVF_SetByScalability);

	EXPECT_TRUE(NorvaSettings::SetConsoleVariable(Var.Name, "0.75"));
	EXPECT_FLOAT_EQ(Var->GetFloat(), 0.75f);
	EXPECT_TRUE(NorvaSettings::IsConsoleVariableSetByFramework(Var.Name));

	EXPECT_TRUE(NorvaSettings::UnsetConsoleVariable(Var.Name));
	EXPECT_FLOAT_EQ(Var->GetFloat(), 0.5f);
	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByScalability));

	// Unset removes only the framework's layer: a command-line value on top stays.
	EXPECT_TRUE(NorvaSettings::SetConsoleVariable(Var.Name, "0.25"));
	// The command line ranks above the framework's layer, so 2 covers the 0.25 just written.
	Var->Set(TEXT("2"), ECVF_SetByCommandline);
	EXPECT_TRUE(NorvaSettings::UnsetConsoleVariable(Var.Name));
	EXPECT_FLOAT_EQ(Var->GetFloat(), 2.0f);
	// Taking the top value away shows what lies below: 0.25 would mean that the unset had done
	// nothing, and 0.5 shows that it worked while covered.
	Var->Unset(ECVF_SetByCommandline);
	EXPECT_FLOAT_EQ(Var->GetFloat(), 0.5f) << "the framework's value must be gone";
}

TEST(NorvaSettingsConsoleVariables, UnknownAndEmptyNamesAnswerFalse)
{
	// An empty name and an unregistered one must give the same answers from each function, without
	// creating a variable.
	for (const FString& Name : {FString(), FString("norva.test.cvarlayer.nosuchvariable")})
	{
		EXPECT_EQ(NorvaSettings::FindConsoleVariable(Name), nullptr);
		EXPECT_FALSE(NorvaSettings::HasConsoleVariable(Name));
		EXPECT_FALSE(NorvaSettings::IsConsoleVariableSetByFramework(Name));
		EXPECT_FALSE(NorvaSettings::SetConsoleVariable(Name, "1"));
		EXPECT_FALSE(NorvaSettings::UnsetConsoleVariable(Name));
		EXPECT_FALSE(NorvaSettings::ReleaseConsoleVariable(Name));
		EXPECT_FALSE(NorvaSettings::SetConsoleVariableIfChanged(Name, "1"));
	}

	// A command is no variable.
	FAutoConsoleCommand Command(TEXT("norva.test.cvarlayer.command"), TEXT(""), FConsoleCommandDelegate::CreateLambda([] {}));
	EXPECT_FALSE(NorvaSettings::SetConsoleVariable("norva.test.cvarlayer.command", "1"));
}

TEST(NorvaSettingsConsoleVariables, SetIfChangedWritesOnlyWhatDiffersAtItsOwnLayer)
{
	FTestVariable<int32> Var("norva.test.cvarlayer.ifchanged", 0);
	FTestVariable<FString> Text("norva.test.cvarlayer.ifchanged.text", FString("Low"));

	// Equal to the constructor's value, but that is not the framework's layer: written.
	EXPECT_TRUE(NorvaSettings::SetConsoleVariableIfChanged(Var.Name, "0"));
	EXPECT_EQ(Var.Changes, 1);
	EXPECT_TRUE(NorvaSettings::IsConsoleVariableSetByFramework(Var.Name));

	// Spellings of the same value at the framework's layer: nothing written.
	EXPECT_TRUE(NorvaSettings::SetConsoleVariable(Var.Name, "1"));
	// Taken after the value 1 is in place, so the loop has to leave the counter exactly here.
	const int32 ChangesBefore = Var.Changes;
	// Covers switch words, surrounding spaces, letter case and decimal forms. The last one differs
	// from 1 by so little that it counts as equal.
	for (const char* Same : {"1", "true", " On ", "yes", "1.0", "1.000000001"})
	{
		EXPECT_TRUE(NorvaSettings::SetConsoleVariableIfChanged(Var.Name, Same)) << Same;
	}
	EXPECT_EQ(Var.Changes, ChangesBefore);

	EXPECT_TRUE(NorvaSettings::SetConsoleVariableIfChanged(Var.Name, "0"));
	EXPECT_EQ(Var->GetInt(), 0);
	EXPECT_EQ(Var.Changes, ChangesBefore + 1);
	// The variable already holds 0 at the framework's layer, and "off" is read as 0, so nothing is
	// written.
	EXPECT_TRUE(NorvaSettings::SetConsoleVariableIfChanged(Var.Name, "off"));
	EXPECT_EQ(Var.Changes, ChangesBefore + 1);

	// Texts compare ignoring case.
	EXPECT_TRUE(NorvaSettings::SetConsoleVariable(Text.Name, "High"));
	const int32 TextChanges = Text.Changes;
	EXPECT_TRUE(NorvaSettings::SetConsoleVariableIfChanged(Text.Name, "HIGH"));
	EXPECT_EQ(Text.Changes, TextChanges);
	EXPECT_EQ(Text->GetString(), "High");

	// With the console on top the framework's layer is not in effect: it is written again.
	TypeInConsole("norva.test.cvarlayer.ifchanged.text Epic");
	EXPECT_TRUE(NorvaSettings::SetConsoleVariableIfChanged(Text.Name, "High"));
	// One notification comes from the console input and one from the framework's write beneath it,
	// although the text in effect stays Epic.
	EXPECT_EQ(Text.Changes, TextChanges + 2);
	EXPECT_EQ(Text->GetString(), "Epic");
}

TEST(NorvaSettingsConsoleVariables, VariableListsAndLatencyModes)
{
	FTestVariable<int32> Enable("norva.test.cvarlayer.latency.enable", 0);
	FTestVariable<int32> Mode("norva.test.cvarlayer.latency.mode", 0);

	FNorvaSettingsVendorLatency Latency;
	Latency.Driver = ENorvaSettingsLatencyDriver::Variables;
	Latency.OffVariables = {{Enable.Name, "0"}};
	// The entries with an empty name and with an unregistered variable come first, so the checks
	// show that they are skipped and the rest of the list is still written.
	Latency.OnVariables = {{"", "5"}, {"norva.test.cvarlayer.latency.missing", "5"}, {Enable.Name, "1"}, {Mode.Name, "1"}};
	Latency.BoostVariables = {{Enable.Name, "1"}, {Mode.Name, "2"}};

	NorvaSettings::ApplyLatencyMode(Latency, FName("On"), false);
	EXPECT_EQ(Enable->GetInt(), 1);
	EXPECT_EQ(Mode->GetInt(), 1);
	EXPECT_TRUE(NorvaSettings::IsConsoleVariableSetByFramework(Mode.Name));

	// The mode is matched without regard to case, so "boost" picks the Boost list and Mode goes
	// from 1 to 2.
	NorvaSettings::ApplyLatencyMode(Latency, FName("boost"), false);
	EXPECT_EQ(Mode->GetInt(), 2);

	// Not forced: values already in place are not written again; forced: they are.
	const int32 EnableChanges = Enable.Changes;
	NorvaSettings::ApplyLatencyMode(Latency, FName("Boost"), false);
	EXPECT_EQ(Enable.Changes, EnableChanges);
	NorvaSettings::ApplyLatencyMode(Latency, FName("Boost"), true);
	// The Boost list names Enable once, so a forced pass adds exactly one write of the same value.
	EXPECT_EQ(Enable.Changes, EnableChanges + 1);

	NorvaSettings::ApplyLatencyMode(Latency, FName("Off"), false);
	EXPECT_EQ(Enable->GetInt(), 0);
	EXPECT_EQ(Mode->GetInt(), 2) << "the Off list does not name the mode";

	// Boost without its own list writes the On list.
	Latency.BoostVariables.Reset();
	NorvaSettings::ApplyLatencyMode(Latency, FName("Boost"), false);
	EXPECT_EQ(Enable->GetInt(), 1);
	EXPECT_EQ(Mode->GetInt(), 1);
}

TEST(NorvaSettingsConsoleVariables, EngineDrivenLatencyGoesThroughEveryRegisteredInterface)
{
	FFakeTickRateHandler HandlerA;
	FFakeTickRateHandler HandlerB;
	FFakeLatencyMarker Marker;
	IModularFeatures& Features = IModularFeatures::Get();
	// Two handlers share one feature name, so a version that served just the first would fail on
	// HandlerB.
	Features.RegisterModularFeature(IMaxTickRateHandlerModule::GetModularFeatureName(), &HandlerA);
	Features.RegisterModularFeature(IMaxTickRateHandlerModule::GetModularFeatureName(), &HandlerB);
	Features.RegisterModularFeature(ILatencyMarkerModule::GetModularFeatureName(), &Marker);

	FNorvaSettingsVendorLatency Latency;
	Latency.Driver = ENorvaSettingsLatencyDriver::EngineInterfaces;
	// The variable lists belong to the other driver and are never written here.
	FTestVariable<int32> Untouched("norva.test.cvarlayer.latency.untouched", 0);
	Latency.OnVariables = {{Untouched.Name, "1"}};
	Latency.BoostVariables = {{Untouched.Name, "2"}};

	// The handlers keep their state from case to case, so Off after Boost has to bring the flags
	// from 3 back to 0. The unknown mode "Something" gives the same result as Off.
	const struct
	{
		const char* Mode;
		bool bEnabled;
		uint32 Flags;
	} Cases[] = {{"On", true, 1}, {"Boost", true, 3}, {"Off", false, 0}, {"Something", false, 0}, {"boost", true, 3}};
	for (const auto& Case : Cases)
	{
		// Cleared before each case, so the marker has to be switched on anew by every call, even
		// for Off.
		Marker.bEnabled = false;
		NorvaSettings::ApplyLatencyMode(Latency, FName(Case.Mode), false);
		for (FFakeTickRateHandler* Handler : {&HandlerA, &HandlerB})
		{
			EXPECT_EQ(Handler->bEnabled, Case.bEnabled) << Case.Mode;
			EXPECT_EQ(Handler->Flags, Case.Flags) << Case.Mode;
		}
		EXPECT_TRUE(Marker.bEnabled) << Case.Mode << ": markers are on whatever the mode";
	}
	// No write of any kind may have reached the listed variable, not even one that leaves its
	// value at 0.
	EXPECT_EQ(Untouched.Changes, 0);

	// The registry keeps pointers to these local objects, so they must be removed before the test
	// returns and destroys them.
	Features.UnregisterModularFeature(IMaxTickRateHandlerModule::GetModularFeatureName(), &HandlerA);
	Features.UnregisterModularFeature(IMaxTickRateHandlerModule::GetModularFeatureName(), &HandlerB);
	Features.UnregisterModularFeature(ILatencyMarkerModule::GetModularFeatureName(), &Marker);

	// With nothing registered there is nothing to do, and nothing fails.
	NorvaSettings::SetEngineLatencyMode(2);
}
} // namespace
