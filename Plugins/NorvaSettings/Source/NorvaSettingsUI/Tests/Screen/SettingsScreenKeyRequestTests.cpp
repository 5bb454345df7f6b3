// A settings screen row asking for a new key opens key capture on the
// player's stack: a key-mapping row (in the list or as a search result) for
// its mapping and the asked column, a key setting bound to an Enhanced Input
// mapping for that binding's mapping and column, any other key setting for
// its own tag and the asked column; each with the row's name. A slot that
// cannot be rebound opens nothing.

#include "../ControlsTestSupport.h"
#include "../UITestFixture.h"

#include "Bindings/NorvaSettingControlBindings.h"
#include "Controls/NorvaSettingsControls.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/LocalPlayer.h"
#include "KeyCapture/NorvaSettingsKeyCaptureScreen.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NativeGameplayTags.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUISubsystem.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

namespace
{
UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_KeyList, "Test.KeyRequests.KeyList");
UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_CrouchKey, "Test.KeyRequests.CrouchKey");
UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_Interact, "Test.KeyRequests.Interact");

constexpr ENorvaSettingsKeyColumn KB = ENorvaSettingsKeyColumn::KeyboardMouse;
constexpr ENorvaSettingsKeyColumn Pad = ENorvaSettingsKeyColumn::Gamepad;

/**
 * One category: the player's key list (Jump and Crouch on both columns, Map
 * on the keyboard only), a key setting bound to Crouch's gamepad button and
 * a key setting of its own.
 */
class FSettingsKeyRequestTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		TestControls = MakeUnique<FTestControls>(*Project);
		UInputMappingContext* Context = TestControls->UseContext();
		Context->MapKey(TestControls->Action("IA_KRJump", "Jump"), EKeys::SpaceBar);
		Context->MapKey(TestControls->Action("IA_KRJump", "Jump"), EKeys::Gamepad_FaceButton_Bottom);
		Context->MapKey(TestControls->Action("IA_KRCrouch", "Crouch"), EKeys::C);
		Context->MapKey(TestControls->Action("IA_KRCrouch", "Crouch"), EKeys::Gamepad_FaceButton_Right);
		Context->MapKey(TestControls->Action("IA_KRMap", "Map"), EKeys::M);

		Collection.Reset(NewObject<UNorvaSettingsCollection>(GetTransientPackage()));
		FNorvaSettingsCategory& Keys = Collection->Categories.AddDefaulted_GetRef();
		Keys.DisplayName = FText::FromString("Keys");
		UNorvaSettingKeyMappings* List = NewObject<UNorvaSettingKeyMappings>(Collection.Get());
		List->Tag = TAG_KeyList;
		List->DisplayName = FText::FromString("Key List");
		List->Scope = ENorvaSettingScope::PerPlayer;
		List->SetBinding(NewObject<UNorvaSettingKeyMappingsBinding>(List));
		Keys.Settings.Add(List);
		UNorvaSettingKeyBinding* CrouchKey = KeySetting(TAG_CrouchKey, "Crouch Button", EKeys::Gamepad_FaceButton_Right);
		CrouchKey->Scope = ENorvaSettingScope::PerPlayer;
		UNorvaSettingEnhancedInputKeyBinding* Binding = NewObject<UNorvaSettingEnhancedInputKeyBinding>(CrouchKey);
		Binding->MappingName = FName("Crouch");
		Binding->Column = Pad;
		CrouchKey->SetBinding(Binding);
		Keys.Settings.Add(CrouchKey);
		Keys.Settings.Add(KeySetting(TAG_Interact, "Interact", EKeys::E));
		TestControls->UseCollection(Collection.Get(), "/Game/SettingsKeyRequestTests");

		// Search stays on for a list this short.
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->SearchMode = ENorvaSettingsCoreUISearchMode::On;

		ASSERT_TRUE(Start());
		Frames(2);
		Player = GameInstance()->GetFirstGamePlayer();
		Settings = UNorvaSettingsSubsystem::Get(Player);
		Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
		UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
		ASSERT_TRUE(UI && Settings && Stack && Settings->GetPlayerView());
		ASSERT_EQ(Settings->GetPlayerView()->GetCollection(), Collection.Get());
		ASSERT_TRUE(Settings->AreControlsReady());
		Screen = UI->OpenSettings();
		Frames(2);
		ASSERT_NE(Screen, nullptr);
		ASSERT_EQ(Stack->GetTopScreen(), Screen);
	}
	void TearDown() override
	{
		Loop.Exit();
		if (TestControls)
		{
			TestControls->Restore();
		}
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->SearchMode = ENorvaSettingsCoreUISearchMode::Auto;
		Collection.Reset();
		FSettingsUITest::TearDown();
		TestControls.Reset();
	}

	UNorvaSettingKeyBinding* KeySetting(const FGameplayTag& Tag, const char* Name, const FKey& Default)
	{
		UNorvaSettingKeyBinding* Setting = NewObject<UNorvaSettingKeyBinding>(Collection.Get());
		Setting->Tag = Tag;
		Setting->DisplayName = FText::FromString(Name);
		Setting->DefaultKey = Default;
		return Setting;
	}
	/** The list's row of the mapping or of the setting with the tag. */
	UNorvaSettingsRow* ListRow(FName MappingName, const FGameplayTag& Tag) const
	{
		for (UNorvaSettingsRow* Row : Screen->GetSettingsRows())
		{
			const UNorvaSettingsKeyMappingRow* Mapping = Cast<UNorvaSettingsKeyMappingRow>(Row);
			const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row);
			const bool bMapping = Mapping && !Mapping->bColumnTitles && Mapping->ControlRow.MappingName == MappingName;
			const bool bSetting = !Mapping && SettingRow && SettingRow->GetShownSetting() && SettingRow->GetShownSetting()->Tag == Tag;
			if (bMapping || bSetting)
			{
				return Row;
			}
		}
		return nullptr;
	}
	/** The first search result for the query. */
	UNorvaSettingsRow* SearchResult(const char* Query)
	{
		Screen->OpenSearch();
		EXPECT_TRUE(Screen->IsSearching());
		Screen->SearchField->SetText(FText::FromString(Query));
		Screen->RunSearch();
		return Screen->ListRows.IsEmpty() ? nullptr : Cast<UNorvaSettingsRow>(Screen->ListRows[0]);
	}

	TUniquePtr<FTestControls> TestControls;
	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
	ULocalPlayer* Player = nullptr;
	UNorvaSettingsSubsystem* Settings = nullptr;
	UNorvaSettingsCoreUIStackSubsystem* Stack = nullptr;
	UNorvaSettingsScreen* Screen = nullptr;
};
} // namespace

TEST_F(FSettingsKeyRequestTest, EachKeyRowOpensCaptureForWhatItChanges)
{
	const struct
	{
		const char* Case;
		FName RowMapping;
		FGameplayTag RowSetting;
		ENorvaSettingsKeyColumn Asked;
		// What the capture screen is given.
		bool bRebind;
		FName Mapping;
		FGameplayTag Setting;
		ENorvaSettingsKeyColumn Column;
		const char* Name;
	} Cases[] = {
		{"mapping row, gamepad", FName("Jump"), FGameplayTag(), Pad, true, FName("Jump"), FGameplayTag(), Pad, "Jump"},
		{"mapping row, keyboard", FName("Crouch"), FGameplayTag(), KB, true, FName("Crouch"), FGameplayTag(), KB, "Crouch"},
		// The binding names its column; the asked one does not change it.
		{"Enhanced Input key setting", NAME_None, TAG_CrouchKey, KB, true, FName("Crouch"), FGameplayTag(), Pad, "Crouch Button"},
		{"key setting of its own", NAME_None, TAG_Interact, Pad, false, NAME_None, TAG_Interact, Pad, "Interact"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Case);
		UNorvaSettingsRow* Row = ListRow(Case.RowMapping, Case.RowSetting);
		ASSERT_NE(Row, nullptr);
		Row->RequestKeyChange(Case.Asked);
		const UNorvaSettingsKeyCaptureScreen* Capture = Cast<UNorvaSettingsKeyCaptureScreen>(Stack->GetTopScreen());
		ASSERT_NE(Capture, nullptr);
		EXPECT_EQ(Stack->GetScreenCount(), 2) << "one capture per request";
		EXPECT_EQ(Capture->Settings.Get(), Settings);
		EXPECT_EQ(Capture->bUsesKeyRebind, Case.bRebind);
		EXPECT_EQ(Capture->MappingName, Case.Mapping);
		EXPECT_EQ(Capture->SettingTag, Case.Setting);
		EXPECT_EQ(Capture->Column, Case.Column);
		EXPECT_EQ(Capture->ActionName.ToString(), Case.Name);
		// Cancelled, so the next case starts from the settings screen with no rebind running.
		EXPECT_TRUE(const_cast<UNorvaSettingsKeyCaptureScreen*>(Capture)->HandleBack());
		Frames(1);
		ASSERT_EQ(Stack->GetTopScreen(), Screen);
	}
}

TEST_F(FSettingsKeyRequestTest, ASearchResultAsksLikeItsListRowAndASlotThatCannotChangeOpensNothing)
{
	UNorvaSettingsRow* Result = SearchResult("jump");
	ASSERT_NE(Cast<UNorvaSettingsKeyMappingRow>(Result), nullptr);
	Result->RequestKeyChange(Pad);
	const UNorvaSettingsKeyCaptureScreen* Capture = Cast<UNorvaSettingsKeyCaptureScreen>(Stack->GetTopScreen());
	ASSERT_NE(Capture, nullptr);
	EXPECT_TRUE(Capture->bUsesKeyRebind);
	EXPECT_EQ(Capture->MappingName, FName("Jump"));
	EXPECT_EQ(Capture->Column, Pad);
	EXPECT_EQ(Capture->ActionName.ToString(), "Jump");
	EXPECT_TRUE(const_cast<UNorvaSettingsKeyCaptureScreen*>(Capture)->HandleBack());
	Frames(1);
	ASSERT_EQ(Stack->GetTopScreen(), Screen);

	// Map has no gamepad button to rebind: the request leaves the stack as it was.
	Screen->CloseSearch();
	Frames(1);
	UNorvaSettingsRow* Map = ListRow(FName("Map"), FGameplayTag());
	ASSERT_NE(Map, nullptr);
	Map->RequestKeyChange(Pad);
	EXPECT_EQ(Stack->GetTopScreen(), Screen);
	EXPECT_EQ(Stack->GetScreenCount(), 1);
	EXPECT_FALSE(Settings->GetKeyRebind()->IsActive());
}
