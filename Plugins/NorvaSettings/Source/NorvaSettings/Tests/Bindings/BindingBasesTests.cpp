// The binding bases: the game user settings applied and saved once per apply
// batch and not saved during a live preview, the scalability hand-over of the
// screen percentage, the resolution re-request that waits for the game
// viewport, the settings-file answer, and the custom binding's Blueprint
// events with their native defaults.

#include "Bindings/NorvaSettingBindingBases.h"
#include "Bindings/BindingBasesTestTypes.h"
#include "Bindings/NorvaSettingDisplayBindings.h"

#include "ComponentRecreateRenderStateContext.h"
#include "Engine/Engine.h"
#include "EngineTesting.h"
#include "Engine/GameViewportClient.h"
#include "EngineLoop.h"
#include "GameFramework/GameUserSettings.h"
#include "GameWindowFacts.h"
#include "HAL/IConsoleManager.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Bindings/NorvaSettingsEngineServices.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Scalability.h"
#include "Bindings/GameUserSettingsTestFixture.h"
#include "Support/SettingsModelTestFixture.h"
#include "TestSupport/EngineTestState.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"
#include "UnrealEngine.h"

// ---------------------------------------------------------------------------
// Test bindings: game-user-settings bindings as the engine-feature bindings write them.

// ---------------------------------------------------------------------------
// Test bindings: custom bindings as a game's Blueprints make them.

namespace
{
// Both lists use the text forms their test bindings parse. An entry without the "x" or the "Limit"
// prefix would be ignored and mark no work.
const TArray<FString> Resolutions = {"1280x720", "1920x1080"};
const TArray<FString> Limits = {"Limit30", "Limit60"};

// The load result is not checked: a file that cannot be read gives empty text, so a Contains check
// on it fails as an ordinary expectation.
FString ReadFile(const FString& Path)
{
	FString Text;
	FFileHelper::LoadFileToString(Text, Path);
	return Text;
}

/** A disk with no space left while bFull: no new file can be made, so no save gets through. */
class FFullDiskPlatformFile : public FForwardingPlatformFile
{
public:
	// Wraps whichever platform file is current at construction. It must therefore be built before
	// it is installed itself, or it would forward to itself.
	FFullDiskPlatformFile() : FForwardingPlatformFile(FPlatformFileManager::Get().GetPlatformFile()) {}
	TUniquePtr<IFileHandle> OpenWriteNew(const FString& Filename, uint32 Permissions) override
	{
		// A null handle is how a platform file reports that it could not open a file. Only the
		// making of new files is refused; other operations are forwarded as usual.
		return bFull ? nullptr : FForwardingPlatformFile::OpenWriteNew(Filename, Permissions);
	}
	bool bFull = false;
};

} // namespace

// Runs two bound settings through one Apply and counts the engine calls. Each binding gets its
// finishing call, but the first one takes all the marked work, so the second has nothing left to
// apply or save.
TEST_F(FGameUserSettingsBindingTest, TwoValuesInOneBatchAreAppliedAndSavedOnce)
{
	StartEngine();
	UNorvaSettingChoice* Resolution = Collection.AddChoice("Test.Bases.Batch.Resolution", Resolutions, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Limit = Collection.AddChoice("Test.Bases.Batch.Limit", Limits, ENorvaSettingApplyMode::OnApply);
	Bind<UBasesTestResolutionBinding>(Resolution);
	Bind<UBasesTestFrameRateBinding>(Limit);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	// Set straight on the settings object, with no binding involved. The batch must still carry it
	// to r.VSync, which the last checks confirm.
	UserSettings->SetVSyncEnabled(true);
	// Loading may already have applied values. The counts below are exact, so they have to start
	// after it.
	ForgetLoadsWork();

	Model->SetValue(Resolution, "1920x1080");
	Model->SetValue(Limit, "Limit60");
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, 0) << "On Apply values wait for Apply";
	Model->Apply({}, nullptr, false);

	// Both bindings finished; only the first found work.
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, 1);
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().ApplyResolutionSettings, 1);
	EXPECT_EQ(EngineTesting::GetRenderStateRecreateCount(), 1);
	// Finishing must clear every mark; anything left over would be carried out again by the next
	// batch.
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0);
	EXPECT_EQ(EngineTesting::GetResolutionRequestCount(), 1);
	EXPECT_EQ(EngineTesting::GetLastResolutionRequest().ResX, 1920);
	// The call count alone would also rise for a save that wrote nothing, so the file itself is
	// checked too.
	EXPECT_TRUE(IFileManager::Get().FileExists(GGameUserSettingsIni));
	// The frame-rate limit reached the engine through the frame-rate subsystem; vertical sync at the game-setting layer.
	EXPECT_FLOAT_EQ(GEngine->GetMaxFPS(), 60.0f);
	IConsoleVariable* VSync = NorvaSettings::FindConsoleVariable("r.VSync");
	ASSERT_NE(VSync, nullptr);
	EXPECT_EQ(VSync->GetInt(), 1);
	// The flags hold more than the layer. The mask leaves only the set-by part, which can then be
	// compared with a single layer.
	EXPECT_EQ(VSync->GetFlags() & ECVF_SetByMask, ECVF_SetByGameSetting);
}

// Follows one failed save through to its recovery: the failure is reported once, the unsaved state
// is remembered, the next save of any setting writes it, and after that the engine's file is left
// alone.
TEST_F(FGameUserSettingsBindingTest, ASaveTheFullDiskRefusedIsReportedAndWrittenAtTheNextSave)
{
	StartEngine();
	UNorvaSettingToggle* VSync = Collection.AddToggle("Test.Bases.FullDisk.VSync", ENorvaSettingApplyMode::OnApply, false);
	Bind<UNorvaSettingVSyncBinding>(VSync);
	UNorvaSettingSlider* Volume = Collection.AddSlider("Test.Bases.FullDisk.Volume", ENorvaSettingApplyMode::OnApply, 0.5f);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	ForgetLoadsWork();
	// Declared before the scope that installs it, so it is destroyed after that scope has ended
	// and is never the active platform file once it is gone.
	FFullDiskPlatformFile Disk;
	FScopedPlatformFile UseDisk(Disk);

	Disk.bFull = true;
	ASSERT_TRUE(Model->SetValue(VSync, "true"));
	Model->Apply({}, nullptr, false);
	// The value was applied, but no settings file could be made. The single expected message tells
	// the player that the value is kept.
	EXPECT_FALSE(IFileManager::Get().FileExists(GGameUserSettingsIni));
	EXPECT_EQ(MessagesOf(Problems.Problems), TArray<FString>({"Norva Settings: " + GGameUserSettingsIni
												 + " could not be written, so the latest settings are not saved yet. "
												   "They are kept and written again at the next save."}));

	// Space is back: the next save, of a value the engine's file does not even hold, writes it.
	Disk.bFull = false;
	// Volume has no binding, so changing it marks no game user settings work. Only the remembered
	// failure can cause the engine's file to be written now.
	ASSERT_TRUE(Model->SetValue(Volume, "0.7"));
	Model->Apply({}, nullptr, false);
	EXPECT_TRUE(ReadFile(GGameUserSettingsIni).Contains("bUseVSync=True", ESearchCase::CaseSensitive));
	// Still the one message from the full disk: the retry that succeeds reports nothing.
	EXPECT_EQ(Problems.Problems.Num(), 1);
	// Taken after the retry, so the comparison below covers only the following Apply, which again
	// changes nothing but the volume.
	const int32 Saves = EngineTesting::GetGameUserSettingsCallCounts().SaveSettings;
	Model->SetValue(Volume, "0.8");
	Model->Apply({}, nullptr, false);
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, Saves) << "a save that reached the disk is not repeated";
}

// Compares the two ways a value reaches the engine. A live value is applied at once but leaves no
// file, while Apply applies it again and saves it.
TEST_F(FGameUserSettingsBindingTest, LivePreviewAppliesWithoutSavingAndApplySaves)
{
	StartEngine();
	UNorvaSettingChoice* Resolution = Collection.AddChoice("Test.Bases.Preview.Resolution", Resolutions, ENorvaSettingApplyMode::OnApply);
	Bind<UBasesTestResolutionBinding>(Resolution);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	ForgetLoadsWork();

	ASSERT_TRUE(Model->SetValueLive(Resolution, "1920x1080", false));
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().ApplyResolutionSettings, 1);
	EXPECT_EQ(EngineTesting::GetLastResolutionRequest().ResX, 1920);
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, 0);
	EXPECT_FALSE(IFileManager::Get().FileExists(GGameUserSettingsIni));
	// The preview must have ended when SetValueLive returns, because saving is held back during a
	// preview and the Apply below is expected to save.
	EXPECT_EQ(FNorvaSettingsApplyBatchScope::GetPreviewDepth(), 0);

	Model->Apply({}, nullptr, false);
	// The counts are not reset in between: the preview made the first resolution apply and this
	// makes the second, while the save count goes from 0 to 1.
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().ApplyResolutionSettings, 2);
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, 1);
	EXPECT_TRUE(ReadFile(GGameUserSettingsIni).Contains("ResolutionSizeX=1920", ESearchCase::CaseSensitive));
}

// Two layers compete for r.ScreenPercentage: the value scalability derives from the resolution
// quality, and the framework's own value above it. The test changes the quality levels in a batch,
// watches which layers come into effect meanwhile, and then removes the framework's value to see
// what lies beneath.
TEST_F(FGameUserSettingsBindingTest, EditedQualityLevelsHandOverTheScreenPercentage)
{
	struct FCase
	{
		const char* Name;
		/** The resolution quality in effect before the batch. */
		float EngineResolutionQuality;
		/** The framework's own r.ScreenPercentage, when it has one. */
		TOptional<FString> FrameworkScreenPercentage;
		/** The batch's resolution quality (the shadow group changes in every case). */
		float EditedResolutionQuality;
		/** Whether the framework's layer may step aside while the levels are applied. */
		bool bHandedOver;
		/** r.ScreenPercentage below the framework's layer afterwards, and its layer. */
		float ValueBelowFramework;
		EConsoleVariableFlags LayerBelowFramework;
	};
	// In the second case the quality goes from 100 to 50 under a framework value of 70. The
	// variable must read 70 after the batch, and 50 at the scalability layer once the 70 is
	// removed. In the third, a quality of 0 leaves no scalability value at all, so the variable is
	// back at its constructor value of 100.
	const FCase Cases[] = {
		{"resolution quality unchanged: the framework's value is untouched", 100.0f, FString("70"), 100.0f, false, 100.0f,
			ECVF_SetByScalability},
		{"resolution quality changed: the framework's value stays on top", 100.0f, FString("70"), 50.0f, true, 50.0f, ECVF_SetByScalability},
		{"resolution quality 0: the scalability layer is removed", 50.0f, {}, 0.0f, false, 100.0f, ECVF_SetByConstructor},
	};
	StartEngine();
	UBasesTestShadowBinding* Shadow = NewObject<UBasesTestShadowBinding>();
	IConsoleVariable* ScreenPercentage = NorvaSettings::FindConsoleVariable("r.ScreenPercentage");
	ASSERT_NE(ScreenPercentage, nullptr);
	TArray<EConsoleVariableFlags> LayersInEffect;
	// Records the layer in effect at every change of the variable. The lambda refers to a local
	// array while the console variable outlives the test, so the handle has to be removed at the
	// end.
	const FDelegateHandle Watch = ScreenPercentage->OnChangedDelegate().AddLambda(
		[&](IConsoleVariable* Variable) { LayersInEffect.Add(EConsoleVariableFlags(Variable->GetFlags() & ECVF_SetByMask)); });

	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Scalability::FQualityLevels Levels;
		Levels.ResolutionQuality = Case.EngineResolutionQuality;
		Levels.ShadowQuality = 1;
		// The engine's levels come first and the framework's value goes on top, so each case
		// starts with both layers in place.
		Scalability::SetQualityLevels(Levels);
		if (Case.FrameworkScreenPercentage)
		{
			NorvaSettings::SetConsoleVariable("r.ScreenPercentage", *Case.FrameworkScreenPercentage);
		}
		// Forgets the changes made by the set-up above; only those made by the batch may count as
		// stepping aside.
		LayersInEffect.Reset();

		// "High" parses to level 2 while the engine stands at 1, so every case has a real change
		// to apply, even the one whose resolution quality stays the same.
		Shadow->CallApplyValue(Context(), "High");
		// Edited between applying and finishing, so that both groups reach the engine in the same
		// batch.
		NorvaSettings::GetPendingQualityLevels().ResolutionQuality = Case.EditedResolutionQuality;
		Shadow->CallFinishApplying(Context());

		EXPECT_EQ(Scalability::GetQualityLevels().ShadowQuality, 2);
		// A recorded layer other than the game override means that a lower value was in effect for
		// a moment, so the framework's value had stepped aside.
		const bool bSteppedAside = LayersInEffect.ContainsByPredicate([](EConsoleVariableFlags Layer) { return Layer != ECVF_SetByGameOverride; });
		// The case without a framework value has nothing to hand over, so its bHandedOver is not
		// compared.
		if (Case.FrameworkScreenPercentage)
		{
			EXPECT_EQ(bSteppedAside, Case.bHandedOver);
			EXPECT_TRUE(NorvaSettings::IsConsoleVariableSetByFramework("r.ScreenPercentage"));
			EXPECT_FLOAT_EQ(ScreenPercentage->GetFloat(), 70.0f);
		}
		// Uncovers the value beneath for the next two checks, and also keeps this case's framework
		// value from reaching the next case.
		NorvaSettings::UnsetConsoleVariable("r.ScreenPercentage");
		EXPECT_FLOAT_EQ(ScreenPercentage->GetFloat(), Case.ValueBelowFramework);
		EXPECT_EQ(ScreenPercentage->GetFlags() & ECVF_SetByMask, Case.LayerBelowFramework);
	}
	ScreenPercentage->OnChangedDelegate().Remove(Watch);
}

// Covers values applied at start-up, before the game has a viewport. The batches finish as usual
// but leave a callback behind, which requests the resolution again once the viewport has been
// created.
TEST_F(FGameUserSettingsBindingTest, ResolutionIsRequestedAgainOnceTheGameViewportExists)
{
	// Has to come before StartEngine: the test needs an engine whose viewport client exists but
	// has no viewport yet, as the assertion below makes sure.
	FGameWindowFacts::SetNoWindow();
	StartEngine();
	ASSERT_EQ(GEngine->GameViewport->Viewport, nullptr);
	UBasesTestResolutionBinding* Resolution = NewObject<UBasesTestResolutionBinding>();

	Resolution->CallApplyValue(Context(), "1280x720");
	Resolution->CallFinishApplying(Context());
	EXPECT_TRUE(UNorvaSettingGameUserSettingsBinding::IsApplyCallbackRegistered());
	// A second batch while the first still waits. It must share the registered callback and not
	// add another, which the request count of 1 shows later.
	Resolution->CallApplyValue(Context(), "1920x1080");
	Resolution->CallFinishApplying(Context());
	// Clears the requests the two batches made themselves, so the one counted below can only come
	// from the callback.
	EngineTesting::ResetResolutionRequests();

	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1600.0, 900.0));
	// Creating the viewport is what fires the callback. It removes itself on that occasion, so a
	// later viewport does not cause another request.
	ASSERT_TRUE(GEngine->CreateGameViewport(GEngine->GameViewport));
	EXPECT_FALSE(UNorvaSettingGameUserSettingsBinding::IsApplyCallbackRegistered());
	EXPECT_EQ(EngineTesting::GetResolutionRequestCount(), 1) << "one callback, however many batches waited";
	// Compared with the system resolution and not with a fixed width: the callback asks for the
	// resolution in effect at that moment.
	EXPECT_EQ(EngineTesting::GetLastResolutionRequest().ResX, GSystemResolution.ResX);

	// With a ready viewport nothing waits.
	Resolution->CallApplyValue(Context(), "1280x720");
	Resolution->CallFinishApplying(Context());
	EXPECT_FALSE(UNorvaSettingGameUserSettingsBinding::IsApplyCallbackRegistered());
}

// Sets up both kinds of leftover, a registered callback and marked work that no batch has
// finished, and checks that RemoveApplyCallback clears them together.
TEST_F(FGameUserSettingsBindingTest, ModuleStopRemovesTheCallbackAndDropsPendingWork)
{
	FGameWindowFacts::SetNoWindow();
	StartEngine();
	UBasesTestResolutionBinding* Resolution = NewObject<UBasesTestResolutionBinding>();
	Resolution->CallApplyValue(Context(), "1280x720");
	Resolution->CallFinishApplying(Context());
	ASSERT_TRUE(UNorvaSettingGameUserSettingsBinding::IsApplyCallbackRegistered());
	// Applied but deliberately not finished, so the resolution work is still pending when the
	// callback is removed.
	Resolution->CallApplyValue(Context(), "1920x1080");
	EngineTesting::ResetGameUserSettingsCallCounts();
	EngineTesting::ResetResolutionRequests();

	UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback();
	EXPECT_FALSE(UNorvaSettingGameUserSettingsBinding::IsApplyCallbackRegistered());
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0);
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1600.0, 900.0));
	// The event that would have fired the callback; with the callback removed, it must cause no
	// resolution request.
	ASSERT_TRUE(GEngine->CreateGameViewport(GEngine->GameViewport));
	EXPECT_EQ(EngineTesting::GetResolutionRequestCount(), 0);
	// Finishing after the removal finds no marks and so saves nothing, although the edited
	// resolution is still in the settings object.
	Resolution->CallFinishApplying(Context());
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, 0) << "dropped work is never carried out";
}

TEST_F(FGameUserSettingsBindingTest, WithoutGameUserSettingsPendingWorkIsDropped)
{
	// StartEngine is not called in this test, so the finishing step has no game user settings to
	// work on.
	UBasesTestResolutionBinding* Resolution = NewObject<UBasesTestResolutionBinding>();
	// Marked directly because the binding's ApplyValue marks nothing without a settings object.
	// Two flags are combined to show that the whole set is dropped, not just one kind of work.
	UNorvaSettingGameUserSettingsBinding::MarkPendingWork(
		ENorvaSettingsGameUserSettingsWork::Resolution | ENorvaSettingsGameUserSettingsWork::HDR);
	Resolution->CallFinishApplying(Context());
	// Dropped and not kept for later: settings that appear afterwards must not receive work from
	// an earlier batch.
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0);
	EXPECT_EQ(EngineTesting::GetResolutionRequestCount(), 0);
	EXPECT_FALSE(UNorvaSettingGameUserSettingsBinding::IsApplyCallbackRegistered());
}

// The answer to whether a settings file exists is found once and then kept in the module state. A
// file the game writes during the run therefore does not change which values count as saved
// before.
TEST_F(FGameUserSettingsBindingTest, SettingsFileIsAskedOncePerProcess)
{
	UBasesTestResolutionBinding* Binding = NewObject<UBasesTestResolutionBinding>();
	const FString Path = FConfigCacheIni::GetDestIniFilename(TEXT("GameUserSettings"));
	// The test depends on there being no file at the first question, since that answer is the one
	// that gets kept.
	ASSERT_FALSE(IFileManager::Get().FileExists(Path));
	EXPECT_TRUE(Binding->IsSavedElsewhere());
	EXPECT_FALSE(Binding->CallHasSavedValue(Context()));

	ASSERT_TRUE(FFileHelper::SaveStringToFile("[/Script/Engine.GameUserSettings]\nbUseVSync=True\n", Path));
	EXPECT_FALSE(UNorvaSettingGameUserSettingsBinding::HasSettingsFile()) << "a file made later in the run changes nothing";

	// Empties the kept answer, as in a new process. The next question looks at the disk again and
	// finds the file written above.
	FNorvaSettingsModuleState::Get().GameUserSettings.bHasSettingsFile.Reset();
	EXPECT_TRUE(Binding->CallHasSavedValue(Context()));
}

// ---------------------------------------------------------------------------
// Custom and stored bindings

TEST_F(FSettingsModelTest, CustomBindingWithoutOverridesGivesTheNativeDefaults)
{
	UNorvaSettingCustomBinding* Binding = NewObject<UBasesTestPlainCustomBinding>();
	FNorvaSettingContext Context;
	// A marker text: the failing reads below must leave the caller's value alone, not clear it.
	FString Value = "untouched";
	TArray<FNorvaSettingOption> Options;
	TMap<FGameplayTag, FString> Proposals;
	TArray<FNorvaSettingFact> Facts;
	FText Reason;

	EXPECT_FALSE(Binding->IsSavedElsewhere());
	EXPECT_FALSE(Binding->CallReadValue(Context, Value));
	EXPECT_FALSE(Binding->CallGetDefaultValue(Context, Value));
	EXPECT_EQ(Value, "untouched");
	// Support and, further down, having a saved value default to true, unlike the other yes-or-no
	// answers here. A Blueprint that overrides nothing is thus still offered and its stored value
	// still counts.
	EXPECT_TRUE(Binding->CallIsSupported(Context));
	EXPECT_FALSE(Binding->CallGetOptions(Context, Options));
	EXPECT_TRUE(Options.IsEmpty());
	EXPECT_FALSE(Binding->CallStoreValueForNextStart(Context, "1"));
	EXPECT_TRUE(Binding->CallHasSavedValue(Context));
	Binding->CallProposeValues(Context, {}, Proposals);
	EXPECT_TRUE(Proposals.IsEmpty());
	Binding->CallGetFacts(Context, "1", Facts);
	EXPECT_TRUE(Facts.IsEmpty());
	EXPECT_TRUE(Binding->CallGetRestartText(Context, "1").IsEmpty());
	EXPECT_FALSE(Binding->CallIsRestartNeeded(Context));
	EXPECT_FALSE(Binding->CallGetLockReason(Context, Reason));
	// The events are reflected, Blueprint-overridable and const.
	for (const char* Event : {"ReceiveReadValue", "ReceiveApplyValue", "ReceiveGetDefaultValue", "ReceiveIsSupported", "ReceiveGetOptions",
			 "ReceiveStoreValueForNextStart", "ReceiveHasSavedValue", "ReceiveProposeValues", "ReceiveFinishApplying", "ReceiveResetValues",
			 "ReceiveValueSaved", "ReceiveGetFacts", "ReceiveGetRestartText", "ReceiveIsRestartNeeded", "ReceiveGetLockReason"})
	{
		// Looked up by name through reflection, so a renamed event fails here even if the C++ code
		// still compiles.
		const UFunction* Function = Binding->FindFunction(FName(Event));
		ASSERT_NE(Function, nullptr) << Event;
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_BlueprintEvent | FUNC_Const | FUNC_Public)) << Event;
	}
}

// With no read event, the binding cannot supply a value, so the model falls back on the first
// option as default and stores the chosen value itself. The binding is only told what to apply.
TEST_F(FSettingsModelTest, CustomBindingImplementingOnlyApplyIsKeptByTheFramework)
{
	UNorvaSettingChoice* Speed = Collection.AddChoice("Test.Bases.Custom.ApplyOnly", {"Slow", "Fast"}, ENorvaSettingApplyMode::OnApply);
	UBasesTestApplyOnlyCustomBinding* Binding = NewObject<UBasesTestApplyOnlyCustomBinding>(Speed);
	Speed->SetBinding(Binding);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();

	EXPECT_TRUE(Model->IsSupported(Speed));
	FString Read;
	EXPECT_FALSE(Binding->CallReadValue(Model->MakeContext(), Read));
	EXPECT_EQ(Model->GetDefaultValue(Speed), "Slow") << "no default of the binding: the first option";
	Model->SetValue(Speed, "Fast");
	Model->Apply({}, nullptr, false);
	// Looks at the last entry only, since loading may have applied a value before this.
	EXPECT_EQ(Binding->Applied.Last(), "Fast");
	EXPECT_EQ(ValueIn(ReadSection(MemoryStorage.Get(), SharedKey()), Speed), "Fast") << "the framework keeps the value";
}

// The opposite arrangement: the binding owns the value, the options and the lock, and the model
// has to pass its answers on.
TEST_F(FSettingsModelTest, CustomBindingSavedElsewhereReadsTheBlueprintsValue)
{
	UNorvaSettingChoice* Speed = Collection.AddChoice("Test.Bases.Custom.GameValue", {"Slow", "Fast"}, ENorvaSettingApplyMode::OnApply);
	Speed->bOptionsFromBinding = true;
	UBasesTestGameValueCustomBinding* Binding = NewObject<UBasesTestGameValueCustomBinding>(Speed);
	// Set before the model loads, because loading is when the value is fetched from the binding
	// and not from the framework's storage.
	Binding->bSavedElsewhere = true;
	Speed->SetBinding(Binding);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();

	// "Fast" can only come from the binding's GameValue, since nothing has been set or stored and
	// the first option is "Slow".
	EXPECT_EQ(EntryOf(*Model, Speed).Value, "Fast");
	TArray<FNorvaSettingOption> Options;
	Model->GetOptions(Speed, Options);
	ASSERT_EQ(Options.Num(), 2);
	EXPECT_EQ(Options[1].Id, FName("Fast"));
	FText Reason;
	EXPECT_TRUE(Model->GetLockReason(Speed, Reason));
	EXPECT_EQ(Reason.ToString(), "Set by the server");
	// Facts are appended to what the caller already has.
	TArray<FNorvaSettingFact> Facts = {{ENorvaSettingFactStyle::Info, FText::FromString("Earlier")}};
	Binding->CallGetFacts(Model->MakeContext(), "Fast", Facts);
	ASSERT_EQ(Facts.Num(), 2);
	EXPECT_EQ(Facts[0].Text.ToString(), "Earlier");
	EXPECT_EQ(Facts[1].Style, ENorvaSettingFactStyle::Warning);
	EXPECT_EQ(Facts[1].Text.ToString(), "About Fast");
}

// Pins down the class tree and the class flags that the editor relies on to offer bindings and to
// create them inside a setting.
TEST(BindingBasesClassesTest, ClassTreeAndFlags)
{
	struct FCase
	{
		UClass* Class;
		UClass* Super;
		bool bAbstract;
	};
	const FCase Cases[] = {
		{UNorvaSettingStoredBinding::StaticClass(), UNorvaSettingBinding::StaticClass(), false},
		{UNorvaSettingCustomBinding::StaticClass(), UNorvaSettingBinding::StaticClass(), true},
		{UNorvaSettingEngineBinding::StaticClass(), UNorvaSettingBinding::StaticClass(), true},
		{UNorvaSettingGameUserSettingsBinding::StaticClass(), UNorvaSettingEngineBinding::StaticClass(), true},
		{UNorvaSettingVendorBinding::StaticClass(), UNorvaSettingEngineBinding::StaticClass(), true},
		{UNorvaSettingCameraBinding::StaticClass(), UNorvaSettingBinding::StaticClass(), true},
		{UNorvaSettingInputUsageBinding::StaticClass(), UNorvaSettingBinding::StaticClass(), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Class->GetName());
		// Compares the direct parent, so a class put in between would fail even though the
		// inheritance still holds.
		EXPECT_EQ(Case.Class->GetSuperClass(), Case.Super);
		// Only the stored binding may be created as it is; the other classes in the table are
		// bases that have to be derived from.
		EXPECT_EQ(Case.Class->HasAnyClassFlags(CLASS_Abstract), Case.bAbstract);
		EXPECT_TRUE(Case.Class->HasAllClassFlags(CLASS_EditInlineNew | CLASS_DefaultToInstanced | CLASS_CollapseCategories));
	}
	EXPECT_NE(NewObject<UNorvaSettingStoredBinding>(), nullptr);
	// The default target name is the class name without the "U" prefix.
	EXPECT_EQ(GetDefault<UBasesTestResolutionBinding>()->GetTargetName().ToString(), "BasesTestResolutionBinding");
	// Null means that the binding names no particular kind of setting.
	EXPECT_EQ(GetDefault<UBasesTestResolutionBinding>()->GetRequiredSettingClass(), nullptr);
}
