// The header tool's output: types declared only in a header, with their
// markers, are registered with the flags their specifiers name, and their
// references are followed by the collector.

#include "GeneratedReflectionTestTypes.h"

#include <gtest/gtest.h>

// Each property is checked both for flags it must have and for flags it must not have, so a
// specifier that leaks from one member to its neighbour shows up as well as one that is dropped.
TEST(GeneratedReflectionTest, ClassPropertiesAndFunctionsCarryTheirSpecifiers)
{
	UClass* Class = UGeneratedProbe::StaticClass();
	EXPECT_EQ(Class->GetPathName(), "/Script/CoreUObjectTests.GeneratedProbe");
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_DefaultConfig | CLASS_Native));
	EXPECT_EQ(Class->ClassConfigName, FName("Game"));

	struct FCase
	{
		const char* Property;
		EPropertyFlags Present;
		EPropertyFlags Absent;
	};
	// Held and Mode have CPF_None in the Present column, so for them only the Absent column tests
	// anything.
	const FCase Cases[] = {
		{"Held", CPF_None, CPF_Config | CPF_Edit | CPF_Transient},
		{"Volume", CPF_Config | CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly, CPF_Transient},
		{"Rows", CPF_Transient, CPF_Config | CPF_Edit},
		{"Mode", CPF_None, CPF_Config},
	};
	for (const FCase& Case : Cases)
	{
		const FProperty* Property = Class->FindPropertyByName(Case.Property);
		// The pointer is used on the next lines, so a missing property ends the whole test here
		// and later rows are not tried.
		ASSERT_NE(Property, nullptr) << Case.Property;
		EXPECT_TRUE(Property->HasAllPropertyFlags(Case.Present)) << Case.Property;
		EXPECT_FALSE(Property->HasAnyPropertyFlags(Case.Absent)) << Case.Property;
	}
	EXPECT_EQ(Class->FindPropertyByName("Unreported"), nullptr);

	const UFunction* Add = Class->FindFunctionByName(FName("Add"));
	ASSERT_NE(Add, nullptr);
	EXPECT_TRUE(Add->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Native | FUNC_Const | FUNC_Public));
	const UFunction* GetVolume = Class->FindFunctionByName(FName("GetVolume"));
	ASSERT_NE(GetVolume, nullptr);
	EXPECT_TRUE(GetVolume->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Protected));
	EXPECT_FALSE(GetVolume->HasAnyFunctionFlags(FUNC_Public));

	UGeneratedProbe* Probe = NewObject<UGeneratedProbe>();
	int32 Result = 0;
	// The expected 10 is 2 + 5 plus the default Volume of 3, so the call must pass both arguments
	// in order and run on this object.
	EXPECT_TRUE((CallFunctionByName<int32(int32, int32)>(Probe, "Add", &Result, 2, 5)));
	EXPECT_EQ(Result, 10);
}

TEST(GeneratedReflectionTest, EventsRunTheScriptOverrideElseTheNativeBody)
{
	const UFunction* Event = UGeneratedProbe::StaticClass()->FindFunctionByName(FName("Describe"));
	ASSERT_NE(Event, nullptr);
	EXPECT_TRUE(Event->HasAllFunctionFlags(FUNC_Event | FUNC_BlueprintEvent | FUNC_Native));
	EXPECT_EQ(Event->GetParameters().front()->GetName(), "Prefix");
	EXPECT_EQ(NewObject<UGeneratedProbe>()->Describe("a "), "a native");
	// The scripted class does not override Describe_Implementation, so ordinary virtual dispatch
	// would give "b native"; only the ScriptOverride link can give "b script".
	EXPECT_EQ(NewObject<UGeneratedProbeScripted>()->Describe("b "), "b script");
}

TEST(GeneratedReflectionTest, EnumerationsKeepTheirEntriesAndDisplayNames)
{
	UEnum* Enum = StaticEnum<EGeneratedProbeMode>();
	ASSERT_NE(Enum, nullptr);
	EXPECT_EQ(Enum->GetNameStringByIndex(1), "Loud");
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(int64(EGeneratedProbeMode::Quiet)).ToString(), "Very quiet");
	EXPECT_TRUE(Enum->IsHiddenByIndex(2));
	const FProperty* Mode = UGeneratedProbe::StaticClass()->FindPropertyByName("Mode");
	ASSERT_NE(Mode, nullptr);
	UGeneratedProbe* Probe = NewObject<UGeneratedProbe>();
	// The value is exported as the bare entry name, without the enum's own name in front.
	EXPECT_EQ(Mode->ExportTextValue(&Probe->Mode), "Loud");
}

TEST(GeneratedReflectionTest, ReflectedReferencesKeepTheirObjectsThroughACollection)
{
	UGeneratedProbe* Probe = NewObject<UGeneratedProbe>();
	Probe->AddToRoot();
	TWeakObjectPtr<UObject> Held = NewObject<UObject>();
	TWeakObjectPtr<UObject> InRow = NewObject<UObject>();
	TWeakObjectPtr<UObject> Unreported = NewObject<UObject>();
	Probe->Held = Held.Get();
	// This object is reachable only through a structure inside an array, so the collector has to
	// walk the elements and then their members.
	Probe->Rows.push_back({FName("Row"), InRow.Get()});
	Probe->Unreported = Unreported.Get();

	CollectGarbage();
	EXPECT_TRUE(Held.IsValid());
	EXPECT_TRUE(InRow.IsValid());
	EXPECT_FALSE(Unreported.IsValid());

	// Without its root the probe is unreachable too, so neither it nor its members may be touched
	// after the next collection.
	Probe->RemoveFromRoot();
	CollectGarbage();
	EXPECT_FALSE(Held.IsValid());
}
