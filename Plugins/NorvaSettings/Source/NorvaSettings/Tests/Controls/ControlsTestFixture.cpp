/*
 * Gives the controls tests a running engine loop with Enhanced Input user settings, in-memory
 * input assets and a controllable save system. SetUp clears the project's control settings, Start
 * boots the engine and creates Controls, and Connect registers the contexts a test has added in
 * between. The project settings are a class default object shared by all tests, so their values
 * are saved at the beginning and put back in TearDown. The remaining helpers build assets or read
 * rows and messages back.
 */
#include "Controls/ControlsTestFixture.h"

#include "Controls/ControlsTestUserSettings.h"

#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "EnhancedInputDeveloperSettings.h"
#include "Support/ProblemTexts.h"
#include "TestSupport/EngineTestState.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "HAL/PlatformKeyboardLayout.h"


void FControlsTest::SetUp()
{
	UNorvaSettingsProjectSettings* ProjectSettings = GetMutableDefault<UNorvaSettingsProjectSettings>();
	SavedContexts = ProjectSettings->MappingContexts;
	SavedReservedKeys = ProjectSettings->ReservedKeys;
	SavedPresets = ProjectSettings->ControlPresets;
	ProjectSettings->MappingContexts.Empty();
	// Escape is the one reserved key for each test, whatever the project itself lists.
	ProjectSettings->ReservedKeys = {EKeys::Escape};
	ProjectSettings->ControlPresets.Empty();
	Capture.Begin();
	IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("us");
	// The layout id is kept per frame and no frame runs before the next test starts.
	NorvaSettingsCore::RefreshKeyboardLayout();
}

// Switches the keyboard layout and runs a frame, since the layout id is looked up once per frame
// and the old one would otherwise still be answered.
void FControlsTest::UseLayout(const char* Name)
{
	ASSERT_TRUE(IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting(Name));
	Loop.RunFrames(1, 0.1);
}

// Order matters: the project's ini has to exist before LoadConfig reads it, and both the user
// settings class and the save system have to be in place before Loop.Init creates the player.
// ExtraInputIni lands in the InputSettings section because it is inserted ahead of the next
// section header.
void FControlsTest::Start(const FString& ExtraInputIni)
{
	EngineTestState::Reset();
	Project.Emplace(TArray<TPair<FString, FString>>{{"Project/Config/DefaultInput.ini",
		"[/Script/Engine.InputSettings]\n"
		"DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n" +
			ExtraInputIni +
			"\n[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\n"
			"bEnableUserSettings=True\n"
			"UserSettingsClass=/Script/NorvaSettingsTests.NorvaSettingsTestUserSettings\n"}});
	GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
	IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
	FGameWindowFacts::Set(FVector2D(0, 0), FVector2D(1280, 720));
	ASSERT_TRUE(Loop.Init());
	Loop.RunFrames(1, 0.1);
	Controls = MakeUnique<FNorvaSettingsControls>(Loop.GetFirstLocalPlayer());
	// The lambda holds this fixture, which is sound because TearDown destroys Controls first.
	Controls->OnChanged.AddLambda([this] { ++ChangedCount; });
}

void FControlsTest::Connect()
{
	Controls->RegisterMappingContexts(Settings());
	Controls->Refresh();
}

// Controls refers to the local player and goes before the loop exits. Keep is emptied before the
// garbage collection so that the test's assets can be collected. Saves is a member of the fixture,
// so the platform must let go of it before the fixture ends.
void FControlsTest::TearDown()
{
	Capture.End();
	Controls.Reset();
	Loop.Exit();
	Keep.Empty();
	CollectGarbage();
	IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
	IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("us");
	UNorvaSettingsProjectSettings* ProjectSettings = GetMutableDefault<UNorvaSettingsProjectSettings>();
	ProjectSettings->MappingContexts = SavedContexts;
	ProjectSettings->ReservedKeys = SavedReservedKeys;
	ProjectSettings->ControlPresets = SavedPresets;
	Project.Reset();
	// Read again once the test project is gone, so that its user settings switch does not stay in
	// the shared defaults.
	GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
	EngineTestState::Reset();
}

UEnhancedInputLocalPlayerSubsystem* FControlsTest::Subsystem() const
{
	return Loop.GetFirstLocalPlayer()->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
}

UEnhancedInputUserSettings* FControlsTest::Settings() const { return Subsystem()->GetUserSettings(); }

UInputAction* FControlsTest::MakeAction(const char* Name, const char* MappingName, const char* DisplayName, const char* Category,
	const char* Description, EInputActionValueType Type)
{
	UInputAction* Action = NewObject<UInputAction>(GetTransientPackage(), FName(Name));
	Action->ValueType = Type;
	Action->ActionDescription = FText::FromString(Description);
	// A null mapping name leaves the action without key settings and so not remappable, whereas an
	// empty display name still produces a row and a reported problem.
	if (MappingName)
	{
		UPlayerMappableKeySettings* KeySettings = NewObject<UPlayerMappableKeySettings>(Action);
		KeySettings->Name = FName(MappingName);
		KeySettings->DisplayName = FText::FromString(DisplayName ? DisplayName : "");
		KeySettings->DisplayCategory = FText::FromString(Category);
		Action->PlayerMappableKeySettings = KeySettings;
	}
	// Keep holds a reference, since nothing else protects a new object from garbage collection
	// until a context uses it.
	Keep.Emplace(Action);
	return Action;
}

UInputMappingContext* FControlsTest::MakeContext(const char* Name)
{
	UInputMappingContext* Context = NewObject<UInputMappingContext>(GetTransientPackage(), FName(Name));
	Keep.Emplace(Context);
	return Context;
}

void FControlsTest::AddProjectContext(UInputMappingContext* Context, FName ConflictGroup)
{
	FNorvaSettingsMappingContextEntry Entry;
	Entry.Context = Context;
	Entry.ConflictGroup = ConflictGroup;
	GetMutableDefault<UNorvaSettingsProjectSettings>()->MappingContexts.Add(Entry);
}

// A missing row fails the test but still returns an empty row, so the caller's later checks go on.
FNorvaSettingsControlRow FControlsTest::Row(const char* MappingName) const
{
	FNorvaSettingsControlRow Found;
	EXPECT_TRUE(Controls->FindControlRow(FName(MappingName), Found)) << MappingName;
	return Found;
}

// Changes the key as a player would, in the active profile. A row can hold several mappings, for
// example one for keyboard and one for gamepad, so the default key picks the one to change.
void FControlsTest::SetPlayerKey(const char* MappingName, const FKey& DefaultKey, const FKey& NewKey)
{
	FKeyMappingRow* KeyRow = Settings()->GetActiveKeyProfile()->FindKeyMappingRow(FName(MappingName));
	ASSERT_NE(KeyRow, nullptr);
	for (FPlayerKeyMapping& Mapping : KeyRow->Mappings)
	{
		if (Mapping.GetDefaultKey() == DefaultKey)
		{
			Mapping.SetCurrentKey(NewKey);
			return;
		}
	}
	FAIL() << "no mapping with that default";
}

TArray<FString> FControlsTest::Texts(const TArray<FText>& In)
{
	TArray<FString> Out;
	for (const FText& Text : In)
	{
		Out.Add(Text.ToString());
	}
	return Out;
}

TArray<FString> FControlsTest::ProblemMessages() const
{
	return MessagesOf(Capture.Problems);
}
