// The Graphics category of the built-in library, through a model and a player
// view on a running engine: the three sections in their order with their
// bindings, Epic as the quality default, Lens Flares disabled while Bloom is
// off, what applies at once and what waits for Apply, the upscaler binding's
// own copy of the built-in vendor profiles, and the costs the settings
// screen shows (an option's own entry, else its setting's).

#include "Library/NorvaSettingsDefaultLibrary.h"

#include "Bindings/NorvaSettingFramePacingBindings.h"
#include "Bindings/NorvaSettingGraphicsBindings.h"
#include "Bindings/NorvaSettingQualityBindings.h"
#include "Bindings/NorvaSettingUpscalerBindings.h"
#include "HAL/IConsoleManager.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Vendor/NorvaSettingsVendorTypes.h"
#include "Bindings/GameUserSettingsTestFixture.h"

namespace
{
// SetUp builds the collection, which is enough for tests of definitions and costs. Tests of
// defaults, enabling or applying call Open first, which starts the engine and makes the model and
// view; before that, Model and View are null.
class FDefaultLibraryGraphicsTest : public FGameUserSettingsBindingTest
{
protected:
	void SetUp() override
	{
		FGameUserSettingsBindingTest::SetUp();
		Library.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
	}

	void TearDown() override
	{
		// View, model and collection go in this order because each was made from the next, and
		// before the base fixture, whose Provider and storage the model was given.
		View.Reset();
		Model.Reset();
		Library.Reset();
		FGameUserSettingsBindingTest::TearDown();
	}

	/** A running engine and a loaded shared model of the built-in collection with a view. */
	void Open()
	{
		// The engine runs before the model is made and loaded, and the view is made last, from a
		// loaded model. There is no check for an engine already started, so call this once in a
		// test.
		StartEngine();
		Model = MakeShared<FNorvaSettingsModel>(Library.Get(), &Provider, MakeConfig(MemoryStorage.Get()));
		Model->Load();
		View = MakeUnique<FNorvaSettingsPlayerView>(Model, nullptr, FName("Windows"), NAME_None);
	}

	// Works without Open, since it searches the collection and not the model.
	UNorvaSetting* Find(const FGameplayTag& Tag) const { return Library->FindSetting(Tag); }

	// A reference into Library, valid until that is reset. The index found is used unchecked, so
	// the category must exist.
	const FNorvaSettingsCategory& Graphics() const
	{
		return Library->Categories[Library->FindCategoryIndex(NorvaSettingsTags::Category_Graphics)];
	}

	TStrongObjectPtr<UNorvaSettingsCollection> Library;
	TSharedPtr<FNorvaSettingsModel> Model;
	TUniquePtr<FNorvaSettingsPlayerView> View;
};

// The order is processor, graphics card, video memory. Cost(None, High, High), as for ray tracing,
// therefore means a heavy load on the card and its memory and none on the processor.
FNorvaSettingsCost Cost(ENorvaSettingsCostLevel Processor, ENorvaSettingsCostLevel GraphicsCard, ENorvaSettingsCostLevel VideoMemory)
{
	FNorvaSettingsCost Result;
	Result.Processor = Processor;
	Result.GraphicsCard = GraphicsCard;
	Result.VideoMemory = VideoMemory;
	return Result;
}
} // namespace

TEST_F(FDefaultLibraryGraphicsTest, ThreeSectionsInTheirOrderWithTheirBindings)
{
	using namespace NorvaSettingsTags;
	const FNorvaSettingsCategory& Category = Graphics();
	EXPECT_EQ(Library->FindCategoryIndex(Category_Graphics), 1) << "after Display";
	EXPECT_EQ(Category.DisplayName.ToString(), "Graphics");
	EXPECT_TRUE(Category.bShowVideoMemory);

	// Group counts only for rows with a scalability group binding. The other rows leave it at its
	// default, which is then never compared.
	struct FRow
	{
		FGameplayTag Tag;
		const UClass* Binding;
		const char* Section;
		ENorvaSettingsScalabilityGroup Group = ENorvaSettingsScalabilityGroup::Shadow;
	};
	using G = ENorvaSettingsScalabilityGroup;
	const UClass* Group = UNorvaSettingScalabilityGroupBinding::StaticClass();
	const UClass* PostProcess = UNorvaSettingPostProcessToggleBinding::StaticClass();
	// The order is part of what is tested, within a section and between the three sections, as
	// rows are compared by index. A new setting in the library needs its row at the same place
	// here.
	const FRow Expected[] = {
		{Graphics_OverallQuality, UNorvaSettingOverallQualityBinding::StaticClass(), "Quality"},
		{Graphics_ViewDistance, Group, "Quality", G::ViewDistance},
		{Graphics_AntiAliasingQuality, Group, "Quality", G::AntiAliasing},
		{Graphics_Shadows, Group, "Quality", G::Shadow},
		{Graphics_GlobalIllumination, Group, "Quality", G::GlobalIllumination},
		{Graphics_Reflections, Group, "Quality", G::Reflection},
		{Graphics_PostProcessing, Group, "Quality", G::PostProcess},
		{Graphics_Textures, Group, "Quality", G::Texture},
		{Graphics_Effects, Group, "Quality", G::Effects},
		{Graphics_Foliage, Group, "Quality", G::Foliage},
		{Graphics_Shading, Group, "Quality", G::Shading},
		{Graphics_Landscape, Group, "Quality", G::Landscape},
		{Graphics_AutoDetect, UNorvaSettingAutoDetectBinding::StaticClass(), "Quality"},
		{Graphics_RayTracing, UNorvaSettingRayTracingBinding::StaticClass(), "Rendering"},
		{Graphics_Upscaler, UNorvaSettingUpscalerBinding::StaticClass(), "Rendering"},
		{Graphics_UpscalerQuality, UNorvaSettingUpscalerQualityBinding::StaticClass(), "Rendering"},
		{Graphics_UpscalerDenoising, UNorvaSettingUpscalerDenoisingBinding::StaticClass(), "Rendering"},
		{Graphics_FrameGeneration, UNorvaSettingFrameGenerationBinding::StaticClass(), "Rendering"},
		{Graphics_LatencyReduction, UNorvaSettingLatencyReductionBinding::StaticClass(), "Rendering"},
		{Graphics_AntiAliasingMethod, UNorvaSettingAntiAliasingBinding::StaticClass(), "Rendering"},
		{Graphics_Anisotropy, UNorvaSettingAnisotropyBinding::StaticClass(), "Rendering"},
		{Graphics_MotionBlur, PostProcess, "Camera Effects"},
		{Graphics_DepthOfField, PostProcess, "Camera Effects"},
		{Graphics_Bloom, PostProcess, "Camera Effects"},
		{Graphics_LensFlares, PostProcess, "Camera Effects"},
		{Graphics_ChromaticAberration, PostProcess, "Camera Effects"},
		{Graphics_FilmGrain, PostProcess, "Camera Effects"},
		{Graphics_Vignette, UNorvaSettingShowFlagBinding::StaticClass(), "Camera Effects"},
	};
	// Ends the test on a different count, before the loop can read past the end of Expected.
	ASSERT_EQ(Category.Settings.Num(), int32(UE_ARRAY_COUNT(Expected)));
	for (int32 Index = 0; Index < Category.Settings.Num(); ++Index)
	{
		const UNorvaSetting* Setting = Category.Settings[Index];
		SCOPED_TRACE(Setting->GetName());
		EXPECT_EQ(Setting->Tag, Expected[Index].Tag);
		EXPECT_EQ(Setting->GetBinding()->GetClass(), Expected[Index].Binding);
		EXPECT_EQ(Setting->Section.ToString(), Expected[Index].Section);
		EXPECT_EQ(Setting->Scope, ENorvaSettingScope::Shared);
		EXPECT_FALSE(Setting->bNeedsConfirmation);
		// Null for the other binding classes, which have no group. All the group rows share one
		// class, so without this check two of them could trade groups unnoticed.
		if (const auto* GroupBinding = Cast<UNorvaSettingScalabilityGroupBinding>(Setting->GetBinding()))
		{
			EXPECT_EQ(GroupBinding->Group, Expected[Index].Group);
		}

		// Every binding accepts the setting it was given (kind, scope, options from the binding).
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		// Both calls add to the same list: the binding judges the setting it is attached to, then
		// the setting judges its own definition.
		Setting->GetBinding()->ValidateSetup(Setting, Setting->DisplayName, Problems);
		Setting->ValidateDefinition(Setting->DisplayName, Problems);
		for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
		{
			// Warnings tell of this machine (no vendor plug-in, a renderer variable the stand-in engine lacks), not of the setup.
			if (Problem.Severity == EMessageSeverity::Error)
			{
				ADD_FAILURE() << Problem.Message.ToString();
			}
		}
	}

	const auto* Lens = CastChecked<UNorvaSettingPostProcessToggleBinding>(Find(Graphics_LensFlares)->GetBinding());
	EXPECT_EQ(Lens->VariableName, "r.LensFlareQuality");
	ASSERT_EQ(Lens->RequiredVariables.Num(), 1);
	EXPECT_EQ(Lens->RequiredVariables[0].Variable, "r.BloomQuality");
	// A minimum of 1 ties lens flares to bloom: r.BloomQuality at 0 disables the row and at 5
	// enables it, as LensFlaresAreDisabledWhileBloomIsOff shows through the view.
	EXPECT_EQ(Lens->RequiredVariables[0].Minimum, 1);
	const auto* Vignette = CastChecked<UNorvaSettingShowFlagBinding>(Find(Graphics_Vignette)->GetBinding());
	EXPECT_EQ(Vignette->ShowFlagName, "Vignette");
	ASSERT_EQ(Vignette->RequiredVariables.Num(), 1);
	// Stricter than the lens flares row: here a value of 1 is still too low.
	EXPECT_EQ(Vignette->RequiredVariables[0].Minimum, 2);
	// Auto-detect is an action with a button, not a choice with a value. That is why the default
	// checks filter the Quality section by kind.
	EXPECT_EQ(CastChecked<UNorvaSettingAction>(Find(Graphics_AutoDetect))->ButtonText.ToString(), "Detect");
	EXPECT_EQ(Find(Graphics_Upscaler)->Keywords.ToString(), "dlss, fsr, xess, super resolution");
	EXPECT_EQ(Find(Graphics_RayTracing)->Keywords.ToString(), "rtx, rt");
}

TEST_F(FDefaultLibraryGraphicsTest, DefaultsThroughTheModel)
{
	using namespace NorvaSettingsTags;
	Open();
	// Samples of the Quality section and the values of the Rendering section. The loop after it
	// covers the rest of Quality and all camera effects, so a setting added there is checked
	// without a new row here.
	const TPair<FGameplayTag, const char*> Defaults[] = {
		{Graphics_OverallQuality, "Epic"},
		{Graphics_ViewDistance, "Epic"},
		{Graphics_Landscape, "Epic"},
		{Graphics_RayTracing, "true"},
		{Graphics_Upscaler, "Default"},
		{Graphics_UpscalerQuality, "Quality"},
		{Graphics_UpscalerDenoising, "false"},
		{Graphics_FrameGeneration, "Off"},
		{Graphics_LatencyReduction, "On"},
		{Graphics_AntiAliasingMethod, "Default"},
		{Graphics_Anisotropy, "Default"},
	};
	for (const auto& [Tag, Value] : Defaults)
	{
		EXPECT_EQ(Model->GetDefaultValue(Find(Tag)), Value) << Tag.ToString();
	}
	for (const UNorvaSetting* Setting : Graphics().Settings)
	{
		// The kind check leaves out auto-detect, which stands in this section but has no quality
		// level.
		if (Setting->Section.ToString() == "Quality" && Setting->IsA<UNorvaSettingChoice>())
		{
			EXPECT_EQ(Model->GetDefaultValue(Setting), "Epic") << Setting->GetName();
		}
		if (Setting->Section.ToString() == "Camera Effects")
		{
			EXPECT_EQ(Model->GetDefaultValue(Setting), "true") << Setting->GetName() << ": effects start as the game sets them";
		}
	}

	// Anisotropic filtering lists its own six options, Off being 1x.
	TArray<FNorvaSettingOption> Options;
	Model->GetOptions(Find(Graphics_Anisotropy), Options);
	TArray<FString> Shown;
	for (const FNorvaSettingOption& Option : Options)
	{
		// Joins Id and shown name, so one comparison covers both. "1=Off" is the entry where they
		// say different things: the stored value is 1 and the player reads Off.
		Shown.Add(Option.Id.ToString() + "=" + Option.DisplayName.ToString());
	}
	// Array equality also fixes the order and the count. The outer parentheses are needed because
	// the macro would otherwise split its arguments at the commas inside the braces.
	EXPECT_EQ(Shown, (TArray<FString>{"Default=Default", "1=Off", "2=2x", "4=4x", "8=8x", "16=16x"}));
}

TEST_F(FDefaultLibraryGraphicsTest, LensFlaresAreDisabledWhileBloomIsOff)
{
	using namespace NorvaSettingsTags;
	Open();
	UNorvaSetting* Bloom = Find(Graphics_Bloom);
	UNorvaSetting* Lens = Find(Graphics_LensFlares);
	ASSERT_TRUE(View->IsSettingVisible(Lens));
	EXPECT_TRUE(View->IsSettingEnabled(Lens));
	// Set through the view without Apply. The checks below see both results of this one change:
	// the lens flares row is locked and the console variable is already 0.
	ASSERT_TRUE(View->SetValue(Bloom, "false"));
	EXPECT_TRUE(View->IsSettingVisible(Lens)) << "shown, only not changeable";
	EXPECT_FALSE(View->IsSettingEnabled(Lens));
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("r.BloomQuality"))->GetInt(), 0) << "an effect toggle applies at once";
	ASSERT_TRUE(View->SetValue(Bloom, "true"));
	EXPECT_TRUE(View->IsSettingEnabled(Lens));
	// Expecting 5 and not just something above 0 shows that switching on restores the earlier
	// value instead of writing a plain 1.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("r.BloomQuality"))->GetInt(), 5) << "on gives the game's value back";
}

TEST_F(FDefaultLibraryGraphicsTest, QualityAndRenderingWaitForApplyCameraEffectsAndLatencyDoNot)
{
	using namespace NorvaSettingsTags;
	Open();
	for (const UNorvaSetting* Setting : Graphics().Settings)
	{
		// The one exception by tag is latency reduction, which stands in the Rendering section but
		// applies at once. Everything else follows its section.
		const bool bAtOnce = Setting->Tag == Graphics_LatencyReduction || Setting->Section.ToString() == "Camera Effects";
		EXPECT_EQ(Setting->ApplyMode, bAtOnce ? ENorvaSettingApplyMode::Immediate : ENorvaSettingApplyMode::OnApply) << Setting->GetName();
	}
	// Through the model: a quality level waits, an effect does not.
	ASSERT_TRUE(Model->SetValue(Find(Graphics_Shadows), "Low"));
	EXPECT_TRUE(Model->HasPendingChange(Find(Graphics_Shadows)));
	ASSERT_TRUE(Model->SetValue(Find(Graphics_LensFlares), "false"));
	// Shadows is still waiting at this point, so this also shows that an unapplied change does not
	// hold back a setting that applies at once.
	EXPECT_FALSE(Model->HasPendingChange(Find(Graphics_LensFlares)));
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("r.LensFlareQuality"))->GetInt(), 0);
}

TEST_F(FDefaultLibraryGraphicsTest, TheUpscalerHoldsItsOwnCopyOfTheBuiltInProfiles)
{
	// Kept as a reference from before the edits below, so they can be compared with an untouched
	// state.
	const TArray<FNorvaSettingsVendorProfile> BuiltIn = NorvaSettings::MakeBuiltInVendorProfiles();
	auto* First = CastChecked<UNorvaSettingUpscalerBinding>(Find(NorvaSettingsTags::Graphics_Upscaler)->GetBinding());
	// The counts must agree before the loop, which indexes both arrays with one index.
	ASSERT_EQ(First->Profiles.Num(), BuiltIn.Num());
	ASSERT_EQ(BuiltIn.Num(), 6);
	for (int32 Index = 0; Index < BuiltIn.Num(); ++Index)
	{
		EXPECT_EQ(First->Profiles[Index].Id, BuiltIn[Index].Id);
	}
	// A game that edits one library's profiles changes neither another build nor the built-in table.
	First->Profiles[0].Name = FText::FromString("Renamed");
	// The first library now has five profiles, the first of them renamed. The second library must
	// still have six and the old name, which fails if the two share an array.
	First->Profiles.Pop();
	TStrongObjectPtr<UNorvaSettingsCollection> Second(FNorvaSettingsDefaultLibrary::BuildCollection());
	const auto* Other = CastChecked<UNorvaSettingUpscalerBinding>(Second->FindSetting(NorvaSettingsTags::Graphics_Upscaler)->GetBinding());
	ASSERT_EQ(Other->Profiles.Num(), BuiltIn.Num());
	EXPECT_EQ(Other->Profiles[0].Name.ToString(), BuiltIn[0].Name.ToString());
	// Asks for the table again on purpose: BuiltIn was filled before the edits and could not show
	// a change to the source.
	EXPECT_EQ(NorvaSettings::MakeBuiltInVendorProfiles()[0].Name.ToString(), BuiltIn[0].Name.ToString());
}

TEST_F(FDefaultLibraryGraphicsTest, OptionCostsFallBackToTheirSettingsCost)
{
	using namespace NorvaSettingsTags;
	using L = ENorvaSettingsCostLevel;
	struct FCase
	{
		FGameplayTag Tag;
		const char* Value;
		FNorvaSettingsCost Expected;
	};
	// Upscaler quality shows both paths: "NativeAA" is High and "UltraPerformance" Low by their
	// own entries, while "Quality" has none and takes the setting's Medium.
	const FCase Cases[] = {
		// Explicit entries, all-None although their settings load the graphics card.
		{Graphics_AntiAliasingMethod, "Off", Cost(L::None, L::None, L::None)},
		{Graphics_Anisotropy, "1", Cost(L::None, L::None, L::None)},
		{Graphics_AntiAliasingMethod, "FXAA", Cost(L::None, L::Low, L::None)},
		{Graphics_UpscalerQuality, "NativeAA", Cost(L::None, L::High, L::None)},
		{Graphics_UpscalerQuality, "UltraPerformance", Cost(L::None, L::Low, L::None)},
		// No entry: the setting's own cost.
		{Graphics_UpscalerQuality, "Quality", Cost(L::None, L::Medium, L::None)},
		{Graphics_AntiAliasingMethod, "TAA", Cost(L::None, L::Medium, L::None)},
		{Graphics_Anisotropy, "16", Cost(L::None, L::Low, L::None)},
		{Graphics_Shadows, "Low", Cost(L::High, L::High, L::None)},
		{Graphics_OverallQuality, "Epic", Cost(L::High, L::High, L::High)},
		{Graphics_Textures, "Epic", Cost(L::None, L::None, L::High)},
		{Graphics_RayTracing, "true", Cost(L::None, L::High, L::High)},
		{Graphics_MotionBlur, "true", Cost(L::None, L::Low, L::None)},
		// Reached in other categories, because the pass runs over the finished collection.
		{Display_Resolution, "1920x1080", Cost(L::None, L::High, L::None)},
		{Gameplay_FieldOfView, "90", Cost(L::Low, L::Low, L::None)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Tag.ToString() + " " + Case.Value);
		// Needs no model: the definition and the value's text are enough, so this test never calls
		// Open.
		const TOptional<FNorvaSettingCostInfo> Info = NorvaSettings::GetSettingCost(Find(Case.Tag), Case.Value, FText());
		// Must stop here when unset, as the next line reads through Info.
		ASSERT_TRUE(Info.IsSet());
		EXPECT_EQ(Info->Cost, Case.Expected);
	}
	// Settings without a row show no cost.
	const FGameplayTag Uncosted[] = {Graphics_Landscape, Graphics_Bloom, Graphics_LatencyReduction};
	for (const FGameplayTag& Tag : Uncosted)
	{
		EXPECT_FALSE(Find(Tag)->Cost.IsSet()) << Tag.ToString();
	}
}
