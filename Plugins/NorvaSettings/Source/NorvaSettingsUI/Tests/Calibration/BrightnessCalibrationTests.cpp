// The brightness screen: when it can begin, steps, finish and cancel with the
// engine's display gamma before and after, the marks' and the field's greys
// against the calibration formulas at the gamma in effect, the levels of the
// calibration action, textures made only for new greys, and the mark sizes
// and row placement by area.

#include "CalibrationTestSupport.h"

#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "Bindings/NorvaSettingsCalibration.h"
#include "Calibration/NorvaSettingsBrightnessCalibrationScreen.h"
#include "Calibration/NorvaSettingsCalibrationField.h"
#include "Components/Panels.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/Engine.h"
#include "Engine/Texture2D.h"
#include "GameFramework/GameUserSettings.h"
#include "RHIFacts.h"
#include "TextureResource.h"
#include "Widgets/NorvaSettingsCoreUIText.h"

namespace
{
const FGameplayTag Brightness() { return FGameplayTag(NorvaSettingsTags::Picture_Brightness); }

// A missing texture or resource reads as -1 in each channel. The greys these tests expect are not
// negative, so NearColor then reports a failed comparison with both colours instead of the test
// reading through a null pointer.
FLinearColor PixelOf(const UTexture2D* Texture)
{
	return Texture && Texture->GetResource() ? Texture->GetResource()->GetLinearPixel(0, 0) : FLinearColor(-1.f, -1.f, -1.f, -1.f);
}

/** Channels within a half float's rounding of the expected colour. */
::testing::AssertionResult NearColor(const FLinearColor& Actual, const FLinearColor& Expected)
{
	// The allowance grows with the brightest expected channel but never drops below that of a
	// channel at 1: a brightest channel of 0.5 allows 0.001001, one of 4 allows 0.004001. Alpha
	// gets no allowance and must match exactly.
	const float Tolerance = 1e-3f * FMath::Max(1.f, FMath::Max(Expected.R, FMath::Max(Expected.G, Expected.B))) + 1e-6f;
	if (FMath::Abs(Actual.R - Expected.R) <= Tolerance && FMath::Abs(Actual.G - Expected.G) <= Tolerance
		&& FMath::Abs(Actual.B - Expected.B) <= Tolerance && Actual.A == Expected.A)
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << Actual.ToString() << " is not " << Expected.ToString();
}

class FBrightnessCalibrationTest : public FCalibrationTest
{
protected:
	void SetUp() override
	{
		FCalibrationTest::SetUp();
		ASSERT_TRUE(StartPlayer());
		// Read only after the player has started, so the saved gamma is the one in effect when the
		// test body begins.
		EngineGamma = GEngine->DisplayGamma;
	}
	void TearDown() override
	{
		// The gamma lives on the global engine object and outlasts the fixture, so a stepped value
		// would otherwise carry over into the next test. It is put back before the base class
		// tears down.
		if (GEngine)
		{
			GEngine->DisplayGamma = EngineGamma;
		}
		FCalibrationTest::TearDown();
	}
	UNorvaSettingsBrightnessCalibrationScreen* OpenBrightness() { return Open<UNorvaSettingsBrightnessCalibrationScreen>(); }

	/** The three marks' greys and the field's grey match the formulas at the engine's gamma of now. */
	void ExpectPicture(const UNorvaSettingsBrightnessCalibrationScreen* Screen, const int32 (&Levels)[3])
	{
		// Read on each call, so the same helper serves before and after a step: the expected greys
		// move with the engine's gamma while the levels stay as passed.
		const float Gamma = GEngine->DisplayGamma;
		const UNorvaSettingsBrightnessPattern* Marks = Screen->GetMarks();
		ASSERT_NE(Marks, nullptr);
		// Checked before the loop indexes the array. A failed ASSERT here leaves only this helper;
		// the calling test carries on.
		ASSERT_EQ(Marks->GetMarkTextures().Num(), 3);
		for (int32 Index = 0; Index < 3; ++Index)
		{
			EXPECT_TRUE(NearColor(PixelOf(Marks->GetMarkTextures()[Index]), NorvaSettings::CalibrationLevelToColor(Levels[Index], Gamma)))
				<< "mark " << Index << " at gamma " << Gamma;
			// The brush must draw this very texture object. A right colour in a texture that no
			// mark shows would pass the check above but not this one.
			EXPECT_EQ(Marks->GetMarks()[Index]->Background.GetResourceObject(), Marks->GetMarkTextures()[Index]) << "mark " << Index;
		}
		EXPECT_TRUE(NearColor(PixelOf(Screen->GetField()->GetSolidTexture()), NorvaSettings::CalibrationLevelToColor(0, Gamma)));
	}

	// TearDown also runs when SetUp stops at its ASSERT, before the gamma was read; this default
	// is what it then writes.
	float EngineGamma = 2.2f;
};
} // namespace

TEST_F(FBrightnessCalibrationTest, BeginsOnlyWhileBrightnessIsShownAndEnabled)
{
	UNorvaSettingsBrightnessCalibrationScreen* Screen = OpenBrightness();
	ASSERT_NE(Screen, nullptr);
	EXPECT_EQ(Screen->GetCalibrationKind(), ENorvaSettingsCalibration::Brightness);
	EXPECT_EQ(Screen->GetCalibratedSettings(), TArray<UNorvaSetting*>({Find(Brightness())}));
	EXPECT_EQ(Screen->GetCalibrationAction(), Find(FGameplayTag(NorvaSettingsTags::Picture_CalibrateBrightness)));
	// Closes the first screen, so that the count of 0 further down speaks for the refused opening
	// alone.
	Screen->CancelCalibration();

	// In HDR the Brightness row is hidden (HDR Brightness takes its place), so the screen does not open.
	FRHIFacts::SetHDRAllowed(true);
	// An engine-wide global, not part of the fixture, so it has to be reset at the end of the test
	// together with the override of the HDR permission.
	GRHISupportsHDROutput = true;
	ASSERT_TRUE(SetValue(FGameplayTag(NorvaSettingsTags::Display_HDR), "true"));
	EXPECT_FALSE(View().IsSettingVisible(Find(Brightness())));
	EXPECT_EQ(OpenBrightness(), nullptr);
	EXPECT_EQ(Stack->GetScreenCount(), 0);
	// Drops the HDR choice while HDR still counts as supported; the two overrides go only
	// afterwards.
	View().DiscardPendingChanges();
	GRHISupportsHDROutput = false;
	FRHIFacts::SetHDRAllowed(NullOpt);
}

TEST_F(FBrightnessCalibrationTest, StepsChangeTheEngineGammaThatFinishKeepsAndCancelPutsBack)
{
	const FString Start = Value(Brightness());
	const float StartGamma = GEngine->DisplayGamma;
	struct FCase
	{
		const char* Name;
		bool bFinish;
	} Cases[] = {{"finish", true}, {"cancel", false}};
	for (const FCase& C : Cases)
	{
		// The finish case leaves its stepped value applied. Without this reset the cancel case
		// would open at that value, return to it, and fail each comparison with Start.
		ASSERT_TRUE(SetValue(Brightness(), Start)) << C.Name;
		UNorvaSettingsBrightnessCalibrationScreen* Screen = OpenBrightness();
		ASSERT_NE(Screen, nullptr) << C.Name;
		ASSERT_TRUE(Screen->StepValue(1)) << C.Name;
		Frames(2);
		ASSERT_TRUE(Screen->StepValue(1)) << C.Name;
		const FString Stepped = Value(Brightness());
		// Taken while the screen is still open, so the comparison below shows that the gamma moves
		// with the step and does not wait for finish.
		const float SteppedGamma = GEngine->DisplayGamma;
		EXPECT_NE(Stepped, Start) << C.Name;
		EXPECT_GT(SteppedGamma, StartGamma) << C.Name << ": the engine shows the step at once";
		if (C.bFinish)
		{
			Screen->FinishCalibration();
			EXPECT_EQ(Value(Brightness()), Stepped) << C.Name;
			EXPECT_EQ(Applied(Brightness()), Stepped) << C.Name;
			// Finishing must leave the gamma at the identical float, whereas the cancel branch
			// accepts a gamma within float rounding of the first one.
			EXPECT_EQ(GEngine->DisplayGamma, SteppedGamma) << C.Name;
		}
		else
		{
			Screen->CancelCalibration();
			EXPECT_EQ(Value(Brightness()), Start) << C.Name;
			EXPECT_EQ(Applied(Brightness()), Start) << C.Name;
			EXPECT_FLOAT_EQ(GEngine->DisplayGamma, StartGamma) << C.Name;
		}
		EXPECT_FALSE(IsPending(Brightness())) << C.Name;
		EXPECT_EQ(Stack->GetScreenCount(), 0) << C.Name;
	}
}

TEST_F(FBrightnessCalibrationTest, MarksAndFieldFollowTheFormulasAtTheGammaInEffect)
{
	UNorvaSettingsBrightnessCalibrationScreen* Screen = OpenBrightness();
	ASSERT_NE(Screen, nullptr);
	const UNorvaSettingsBrightnessPattern* Marks = Screen->GetMarks();
	ASSERT_NE(Marks, nullptr);
	TArray<FString> Words;
	for (const UTextBlock* Label : Marks->GetLabels())
	{
		Words.Add(Label->GetText().ToString());
	}
	EXPECT_EQ(Words, TArray<FString>({"Not visible", "Barely visible", "Visible"}));
	ExpectPicture(Screen, {2, 6, 12});

	// A refresh without a new gamma or new levels makes no new textures.
	const TArray<UTexture2D*> Before = Marks->GetMarkTextures();
	UTexture2D* FieldBefore = Screen->GetField()->GetSolidTexture();
	Screen->RefreshCalibration();
	EXPECT_EQ(Marks->GetMarkTextures(), Before);
	EXPECT_EQ(Screen->GetField()->GetSolidTexture(), FieldBefore);

	// A step changes the gamma: every grey is drawn again with it.
	ASSERT_TRUE(Screen->StepValue(-1));
	EXPECT_NE(Marks->GetMarkTextures()[0], Before[0]);
	ExpectPicture(Screen, {2, 6, 12});

	// The calibration action's binding holds the levels.
	UNorvaSettingBrightnessCalibrationBinding* Levels =
		Cast<UNorvaSettingBrightnessCalibrationBinding>(Screen->GetCalibrationAction()->GetBinding());
	ASSERT_NE(Levels, nullptr);
	// Writing the binding's fields does not redraw anything in this test; the RefreshCalibration
	// call below picks them up. The gamma is unchanged here, so the new greys come from the levels
	// alone.
	Levels->NotVisibleLevel = 1;
	Levels->BarelyVisibleLevel = 9;
	// Above the top level of 255 on purpose: the picture must come out as if 255 had been set.
	Levels->VisibleLevel = 300;
	Screen->RefreshCalibration();
	ExpectPicture(Screen, {1, 9, 255});
	// The levels sit on the action's binding, not on the screen, so they are set back by hand to
	// the 2, 6 and 12 found at the start.
	Levels->NotVisibleLevel = 2;
	Levels->BarelyVisibleLevel = 6;
	Levels->VisibleLevel = 12;
}

TEST_F(FBrightnessCalibrationTest, MarkSizesAndTheRowPlaceFollowTheArea)
{
	UNorvaSettingsBrightnessCalibrationScreen* Screen = OpenBrightness();
	ASSERT_NE(Screen, nullptr);
	const UNorvaSettingsBrightnessPattern* Marks = Screen->GetMarks();
	struct FCase
	{
		FVector2D Area;
		float MarkSize, Gap, PatternWidth;
		bool bSideBySide;
	} Cases[] = {
		{{1920, 1080}, 160.f, 64.f, 672.f, false},
		{{1920, 600}, 96.f, 40.f, 408.f, false},
		{{1280, 400}, 64.f, 24.f, 264.f, true},
	};
	for (const FCase& C : Cases)
	{
		// The area is set by hand and the handler called directly, so no layout pass is needed.
		// One screen goes through all the cases, so each area must replace the sizes and the
		// placement left by the one before.
		Screen->AreaSize = C.Area;
		Screen->OnAreaChanged();
		const FString At = C.Area.ToString();
		EXPECT_FLOAT_EQ(Marks->MarkSize, C.MarkSize) << *At;
		EXPECT_FLOAT_EQ(Marks->Gap, C.Gap) << *At;
		EXPECT_FLOAT_EQ(Screen->GetPatternWidth(Screen->GetArea(), Screen->GetThemeView()), C.PatternWidth) << *At;
		EXPECT_EQ(Screen->IsSideBySide(), C.bSideBySide) << *At;
		EXPECT_FLOAT_EQ(Marks->GetColumns()[0]->WidthOverride, C.MarkSize + C.Gap) << *At;
		EXPECT_FLOAT_EQ(Marks->GetMarkBoxes()[2]->HeightOverride, C.MarkSize) << *At;
		const UGridSlot* RowSlot = Cast<UGridSlot>(Screen->WidgetTree->FindWidget(FName("RowSlot"))->Slot);
		ASSERT_NE(RowSlot, nullptr);
		// Beside the pattern means row 0, column 1; below it means row 1, column 0. Both are
		// checked because a switch has to move the slot on both axes.
		EXPECT_EQ(RowSlot->Row, C.bSideBySide ? 0 : 1) << *At;
		EXPECT_EQ(RowSlot->Column, C.bSideBySide ? 1 : 0) << *At;
	}
}
