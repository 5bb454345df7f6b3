// The HDR bindings: support and facts from what the display under the game
// window reports, the peak texts (whole numbers in range, "System") and the
// option list, paper white reaching the engine, the peak-list checks, and an
// apply through the model that saves once.

#include "Bindings/NorvaSettingHDRBindings.h"

#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "GameWindowFacts.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "RHIFacts.h"
#include "Support/SimulatedDisplays.h"
#include "Bindings/GameUserSettingsTestFixture.h"

namespace
{
// Keeps the order of the facts and drops their style, so that a whole list can be compared at
// once. Tests that care about the style check it separately.
TArray<FString> Texts(const TArray<FNorvaSettingFact>& Facts)
{
	TArray<FString> Result;
	for (const FNorvaSettingFact& Fact : Facts)
	{
		Result.Add(Fact.Text.ToString());
	}
	return Result;
}

class FHDRBindingsTest : public FGameUserSettingsBindingTest
{
protected:
	// The permission set by a test is process-wide. It is taken back before the base class puts
	// the engine's state in order.
	void TearDown() override
	{
		FRHIFacts::SetHDRAllowed(NullOpt);
		FGameUserSettingsBindingTest::TearDown();
	}

	/** An engine with HDR allowed and supported, and the game window on the left display. */
	void StartWithHDRMachine(bool bLeftInHDR, float LeftPeak)
	{
		// Permission and back-end support are in place before the engine starts; the displays and
		// the window are described once it runs.
		FRHIFacts::SetHDRAllowed(true);
		GRHISupportsHDROutput = true;
		StartEngine();
		// The right display is in HDR with 800 nits in every case. A binding that asked the wrong
		// display would thus give a different answer from the left one's values.
		FRHIFacts::SetDisplays({MakeHDRTestDisplay(FIntRect(0, 0, 1920, 1080), bLeftInHDR, LeftPeak),
			MakeHDRTestDisplay(FIntRect(1920, 0, 3840, 1080), true, 800.0f)});
		// The window covers x from 100 to 1380 and y from 100 to 820, which is wholly inside the
		// left display's 1920 by 1080.
		FGameWindowFacts::Set(FVector2D(100.0, 100.0), FVector2D(1280.0, 720.0));
		// A time no earlier case or test used, so the displays' peaks are read afresh (they are cached for two seconds).
		static double NextSeconds = 5.0e6;
		// The static keeps its value between calls, so each start gets a later time: 5,010,000 on
		// the first, 5,020,000 on the second. The step of 10,000 seconds is far beyond the two
		// seconds a peak is cached.
		NextSeconds += 1.0e4;
		Clock.Set(NextSeconds);
	}

	static IConsoleVariable* Var(const TCHAR* Name) { return IConsoleManager::Get().FindConsoleVariable(Name); }
};
} // namespace

TEST_F(FHDRBindingsTest, SupportFollowsPermissionAndTheBackEnd)
{
	StartEngine();
	UNorvaSettingHDRBinding* Output = Loose<UNorvaSettingHDRBinding>();
	UNorvaSettingHDRBrightnessBinding* Brightness = Loose<UNorvaSettingHDRBrightnessBinding>();
	UNorvaSettingHDRPeakBrightnessBinding* Peak = Loose<UNorvaSettingHDRPeakBrightnessBinding>();
	// The engine starts once and both facts change under it, so the bindings must look at them on
	// every call. Of the four combinations only allowed together with supported shows the
	// settings.
	for (const bool bAllowed : {false, true})
	{
		for (const bool bSupported : {false, true})
		{
			FRHIFacts::SetHDRAllowed(bAllowed);
			GRHISupportsHDROutput = bSupported;
			const bool bExpected = bAllowed && bSupported;
			EXPECT_EQ(Output->CallIsSupported(Context()), bExpected) << bAllowed << bSupported;
			EXPECT_EQ(Brightness->CallIsSupported(Context()), bExpected) << bAllowed << bSupported;
			EXPECT_EQ(Peak->CallIsSupported(Context()), bExpected) << bAllowed << bSupported;
		}
	}
}

TEST_F(FHDRBindingsTest, OutputWarnsOnlyWhileOnAndTheWindowsDisplayIsNotInHDR)
{
	const FString Warning = "This display is not in HDR mode, so the game shows SDR on it.";
	UNorvaSettingToggle* HDR = Collection.AddToggle("Test.HDR.Output", ENorvaSettingApplyMode::OnApply);
	UNorvaSettingHDRBinding* Binding = Bind<UNorvaSettingHDRBinding>(HDR);
	struct FCase
	{
		const char* What;
		bool bDisplayInHDR;
		bool bEnabled;
		const char* Value;
		bool bWarns;
	};
	// The warning needs three things at once: the value asked for is on, the engine's output is
	// on, and the window's display is not in HDR. Each of the last three rows takes away one of
	// them and expects silence.
	const FCase Cases[] = {
		{"on, window on an SDR display", false, true, "true", true},
		{"on, window on an HDR display", true, true, "true", false},
		{"value off", false, true, "false", false},
		{"value on, engine still off", false, false, "1", false},
	};
	for (const FCase& Case : Cases)
	{
		StartWithHDRMachine(Case.bDisplayInHDR, 600.0f);
		UserSettings->EnableHDRDisplayOutput(Case.bEnabled);
		TArray<FNorvaSettingFact> Facts;
		Binding->CallGetFacts(Context(), Case.Value, Facts);
		ASSERT_EQ(Facts.Num(), Case.bWarns ? 1 : 0) << Case.What;
		if (Case.bWarns)
		{
			EXPECT_EQ(Facts[0].Style, ENorvaSettingFactStyle::Warning);
			EXPECT_EQ(Facts[0].Text.ToString(), Warning);
		}
		// The old loop has to go before the next case. StartEngine builds the new loop first and
		// only its assignment would destroy the old one, so two engines would exist for a moment.
		Loop.Reset();
	}

	// A binding outside any collection says nothing.
	StartWithHDRMachine(false, 600.0f);
	// Apart from the missing collection this is the first case again, the one that warns, so the
	// silence here comes from the binding having no collection to belong to.
	UserSettings->EnableHDRDisplayOutput(true);
	TArray<FNorvaSettingFact> Facts;
	Loose<UNorvaSettingHDRBinding>()->CallGetFacts(Context(), "true", Facts);
	EXPECT_TRUE(Facts.IsEmpty());
}

TEST_F(FHDRBindingsTest, OutputNamesTheHDRSettingsOfTheFirstOtherCategory)
{
	// The window's display is in HDR, so the SDR warning cannot mix with the sentences compared
	// below.
	StartWithHDRMachine(true, 600.0f);
	UserSettings->EnableHDRDisplayOutput(true);
	// Display: the output. Picture: brightness, a scripted row, peak, interface white. Extras: another peak.
	UNorvaSettingToggle* HDR = Collection.AddToggle("Test.HDR.Output", ENorvaSettingApplyMode::OnApply, false, ENorvaSettingScope::Shared, 0);
	UNorvaSettingHDRBinding* Binding = Bind<UNorvaSettingHDRBinding>(HDR);
	auto AddHDRRow = [this](const FString& Tag, const char* Name, int32 Category, bool bPeak) {
		UNorvaSetting* Setting = Collection.Add<UNorvaSettingChoice>(Tag, ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::Shared, Category, false);
		// The two arms create different classes, so both are cast to the common base to give the
		// conditional one type. The result is not used; Bind has already attached the binding.
		bPeak ? static_cast<UNorvaSettingBinding*>(Bind<UNorvaSettingHDRPeakBrightnessBinding>(Setting))
			  : static_cast<UNorvaSettingBinding*>(Bind<UNorvaSettingHDRBrightnessBinding>(Setting));
		Setting->DisplayName = FText::FromString(Name);
		return Setting;
	};
	UNorvaSetting* Brightness = AddHDRRow("Test.HDR.Brightness", "HDR Brightness", 1, false);
	// This row sits between two HDR rows of the same category but has no HDR binding, so the
	// sentence must leave it out.
	Collection.AddToggle("Test.HDR.Scripted", ENorvaSettingApplyMode::OnApply, false, ENorvaSettingScope::Shared, 1);
	UNorvaSetting* Peak = AddHDRRow("Test.HDR.Peak", "Peak Brightness", 1, true);
	UNorvaSetting* White = AddHDRRow("Test.HDR.White", "UI White", 1, false);
	AddHDRRow("Test.HDR.OtherPeak", "Other Peak", 2, true);
	TArray<FNorvaSettingsCategory>& Categories = Collection.Get()->Categories;
	Categories[1].DisplayName = FText::FromString("Picture");
	Categories[2].DisplayName = FText::FromString("Extras");
	auto Facts = [&] {
		TArray<FNorvaSettingFact> Result;
		Binding->CallGetFacts(Context(), "true", Result);
		for (const FNorvaSettingFact& Fact : Result)
		{
			EXPECT_EQ(Fact.Style, ENorvaSettingFactStyle::Plain);
		}
		return Texts(Result);
	};

	// Names appear in the category's order, the last joined by "and". Three take a comma and
	// "are", two only "and", and a single one takes "is". Other Peak matches as well but belongs
	// to a later category, so it is not named while Picture has something to offer.
	EXPECT_EQ(Facts(), TArray<FString>{"HDR Brightness, Peak Brightness and UI White are in Picture."}) << "only the first other category";
	Categories[1].Settings = {Brightness, Peak};
	EXPECT_EQ(Facts(), TArray<FString>{"HDR Brightness and Peak Brightness are in Picture."});
	// Brightness now shares the output's category, where players see it anyway, so it drops out of
	// the sentence and Peak alone is left in Picture.
	Categories[0].Settings.Add(Brightness);
	Categories[1].Settings = {Peak};
	EXPECT_EQ(Facts(), TArray<FString>{"Peak Brightness is in Picture."}) << "the output's own category names nothing";
	Categories[1].Settings = {White};
	Categories[0].Settings.Add(Peak);
	// With Picture empty the search goes on to Extras. Peak was moved beside the output and stays
	// unnamed.
	Categories[1].Settings.Reset();
	EXPECT_EQ(Facts(), TArray<FString>{"Other Peak is in Extras."});
	TArray<FNorvaSettingFact> Off;
	Binding->CallGetFacts(Context(), "false", Off);
	EXPECT_TRUE(Off.IsEmpty());
}

TEST_F(FHDRBindingsTest, PeakTexts)
{
	StartEngine();
	UNorvaSettingHDRPeakBrightnessBinding* Peak = Loose<UNorvaSettingHDRPeakBrightnessBinding>();
	struct FCase
	{
		const char* Text;
		/** The calibrated peak it sets; 0 for "System"; -1 when the text changes nothing. */
		int32 Expected;
	};
	// A peak is a whole number from 100 to 10000, both ends included, and spaces around it are
	// ignored. 99 and 10001 lie just outside. A decimal point, an exponent, a sign or a plain word
	// changes nothing, even in "1200.0", whose value would be in range. "System" is accepted in
	// either letter case.
	const FCase Cases[] = {
		{"1200", 1200},
		{"100", 100},
		{"10000", 10000},
		{" 450 ", 450},
		{"System", 0},
		{"system", 0},
		{"1200.0", -1},
		{"1200.", -1},
		{"99", -1},
		{"10001", -1},
		{"-500", -1},
		{"1e3", -1},
		{"", -1},
		{"Auto", -1},
	};
	for (const FCase& Case : Cases)
	{
		// A known state to see whether the text changed it.
		UserSettings->SetHDRCalibrationUsed(true);
		// 777 and 7 are marks that no row produces: no text asks for 777, and the binding writes
		// only 0 or 1 to the variable. If both are still there, the text was ignored.
		UserSettings->EnableHDRDisplayOutput(false, 777);
		Var(TEXT("r.HDR.Display.OverrideOSMaxLuminance"))->Set(7, ECVF_SetByCode);
		// Clears the work left pending by the row before, so that the pending work read below
		// belongs to this text alone.
		UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback();

		Peak->CallApplyValue(Context(), Case.Text);
		FString Read;
		ASSERT_TRUE(Peak->CallReadValue(Context(), Read));
		if (Case.Expected < 0)
		{
			EXPECT_EQ(Read, "777") << Case.Text;
			EXPECT_EQ(Var(TEXT("r.HDR.Display.OverrideOSMaxLuminance"))->GetInt(), 7) << Case.Text;
			EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0) << Case.Text;
			continue;
		}
		// For "1200" the calibration is used, the output is 1200 nits and the override variable is
		// 1. For "System" the calibration is off, the nits go back to 1000 and the variable is 0,
		// which leaves the peak to the operating system's report.
		const bool bCustom = Case.Expected > 0;
		EXPECT_EQ(UserSettings->IsHDRCalibrationUsed(), bCustom) << Case.Text;
		EXPECT_EQ(UserSettings->GetCurrentHDRDisplayNits(), bCustom ? Case.Expected : 1000) << Case.Text;
		EXPECT_EQ(Read, bCustom ? FString::FromInt(Case.Expected) : FString("System")) << Case.Text;
		EXPECT_EQ(Var(TEXT("r.HDR.Display.OverrideOSMaxLuminance"))->GetInt(), bCustom ? 1 : 0) << Case.Text;
		// The flags hold other bits besides the layer, so the mask cuts out the set-by part before
		// it is compared.
		EXPECT_EQ(Var(TEXT("r.HDR.Display.OverrideOSMaxLuminance"))->GetFlags() & ECVF_SetByMask, uint32(ECVF_SetByCode)) << Case.Text;
		EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), ENorvaSettingsGameUserSettingsWork::HDR) << Case.Text;
		EXPECT_FALSE(UserSettings->IsHDREnabled()) << "the peak never switches HDR on";
	}
}

TEST_F(FHDRBindingsTest, PeakOptions)
{
	auto Options = [this](UNorvaSettingHDRPeakBrightnessBinding* Peak) {
		TArray<FNorvaSettingOption> Result;
		EXPECT_TRUE(Peak->CallGetOptions(Context(), Result));
		TArray<FString> Lines;
		for (const FNorvaSettingOption& Option : Result)
		{
			Lines.Add(Option.Id.ToString() + "=" + Option.DisplayName.ToString());
		}
		return Lines;
	};
	UNorvaSettingHDRPeakBrightnessBinding* Peak = Loose<UNorvaSettingHDRPeakBrightnessBinding>();
	// The list is out of order, holds 400 twice and has one peak below 100 and one above 10000.
	// The options must come out as 400, 1500 and 10000: sorted, without the repeat and without the
	// two outside the range.
	Peak->PeakNits = {1500, 400, 50, 400, 12000, 10000};

	// HDR on, the window on an HDR display that reports 1499.6 nits.
	StartWithHDRMachine(true, 1499.6f);
	UserSettings->EnableHDRDisplayOutput(true);
	// The reported 1499.6 is rounded to 1500 for the label of "System", while its id stays plain,
	// so a saved choice does not depend on the display.
	EXPECT_EQ(Options(Peak), (TArray<FString>{"System=System (1500 nits)", "400=400 nits", "1500=1500 nits", "10000=10000 nits"}));

	// A calibrated peak the list lacks is offered in its place; one in the list is not repeated.
	UserSettings->SetHDRCalibrationUsed(true);
	UserSettings->EnableHDRDisplayOutput(true, 1234);
	// 1234 is not in the list and goes in between 400 and 1500. The 400 set next is already there,
	// so the count returns to four: "System" and three peaks.
	EXPECT_EQ(Options(Peak),
		(TArray<FString>{"System=System (1500 nits)", "400=400 nits", "1234=1234 nits", "1500=1500 nits", "10000=10000 nits"}));
	UserSettings->EnableHDRDisplayOutput(true, 400);
	EXPECT_EQ(Options(Peak).Num(), 4);
	UserSettings->SetHDRCalibrationUsed(false);
	// The same 1234 as before but without calibration: it is then only the output's current level,
	// not a peak the player chose, and is not offered.
	UserSettings->EnableHDRDisplayOutput(true, 1234);
	EXPECT_EQ(Options(Peak).Num(), 4) << "the output nits count only while calibrated";

	// Without a reported peak, or with HDR off, "System" stands alone.
	UserSettings->EnableHDRDisplayOutput(false);
	EXPECT_EQ(Options(Peak)[0], "System=System");
	// The two reasons for a bare "System" are tried apart: first HDR off on a display that does
	// report a peak, then, with a new engine, HDR on with a reported peak of 0.
	Loop.Reset();
	StartWithHDRMachine(true, 0.0f);
	UserSettings->EnableHDRDisplayOutput(true);
	EXPECT_EQ(Options(Peak)[0], "System=System");

	// The default list: 25 peaks from 300 to 6000.
	const TArray<FString> Defaults = Options(Loose<UNorvaSettingHDRPeakBrightnessBinding>());
	// 25 peaks and "System" in front make 26 entries, so index 1 is the lowest peak and index 25
	// the highest.
	ASSERT_EQ(Defaults.Num(), 26);
	EXPECT_EQ(Defaults[1], "300=300 nits");
	EXPECT_EQ(Defaults[25], "6000=6000 nits");
}

TEST_F(FHDRBindingsTest, PeakHintWhenTheDisplayReportsNone)
{
	const FString Hint = "Your display does not report its peak. Calibrate HDR to set it.";
	UNorvaSettingHDRPeakBrightnessBinding* Peak = Loose<UNorvaSettingHDRPeakBrightnessBinding>();
	struct FCase
	{
		const char* What;
		bool bEnabled;
		bool bDisplayInHDR;
		float ReportedPeak;
		bool bWindow;
		bool bHints;
	};
	// The hint appears when HDR is in effect and no peak is known. A reported 0 counts as unknown,
	// and so does the 900 of the fourth row, because without a window there is no display to ask.
	// On an SDR display, or with HDR off, the missing peak does not matter and nothing is said.
	const FCase Cases[] = {
		{"HDR display with a peak", true, true, 900.0f, true, false},
		{"HDR display without a peak", true, true, 0.0f, true, true},
		{"SDR display: no HDR in effect", true, false, 0.0f, true, false},
		{"display unknown", true, true, 900.0f, false, true},
		{"HDR off", false, true, 0.0f, true, false},
	};
	for (const FCase& Case : Cases)
	{
		StartWithHDRMachine(Case.bDisplayInHDR, Case.ReportedPeak);
		if (!Case.bWindow)
		{
			// The machine set up above places a window each time, so it can only be taken away
			// afterwards.
			FGameWindowFacts::SetNoWindow();
		}
		UserSettings->EnableHDRDisplayOutput(Case.bEnabled);
		TArray<FNorvaSettingFact> Facts;
		Peak->CallGetFacts(Context(), "System", Facts);
		EXPECT_EQ(Texts(Facts), Case.bHints ? TArray<FString>{Hint} : TArray<FString>{}) << Case.What;
		if (Case.bHints)
		{
			EXPECT_EQ(Facts[0].Style, ENorvaSettingFactStyle::Info) << Case.What;
		}
		Loop.Reset();
	}
}

TEST_F(FHDRBindingsTest, PaperWhiteReachesTheEngine)
{
	StartEngine();
	UNorvaSettingHDRBrightnessBinding* Brightness = Loose<UNorvaSettingHDRBrightnessBinding>();
	IConsoleVariable* PaperWhite = Var(TEXT("r.HDR.PaperWhite"));
	ASSERT_NE(PaperWhite, nullptr);

	UserSettings->SetHDRPaperWhiteNits(180.0f);
	// Zero, a negative number, a word, an empty text, a number too large for floating point and
	// "nan" are all refused. The 180 set just before stays and no work becomes pending, so a bad
	// saved text cannot make the engine save.
	for (const char* Ignored : {"0", "-20", "abc", "", "1e400", "nan"})
	{
		Brightness->CallApplyValue(Context(), Ignored);
		EXPECT_EQ(UserSettings->GetHDRPaperWhiteNits(), 180.0f) << Ignored;
		EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0) << Ignored;
	}
	// Still 0, although the settings object holds 180: setting the nits there does not touch the
	// variable. The binding has to write both, as the next apply shows.
	EXPECT_EQ(PaperWhite->GetFloat(), 0.0f);

	// 250.5 has an exact binary form, so the comparisons with equality below are not upset by
	// rounding.
	Brightness->CallApplyValue(Context(), "250.5");
	EXPECT_EQ(UserSettings->GetHDRPaperWhiteNits(), 250.5f);
	EXPECT_EQ(PaperWhite->GetFloat(), 250.5f);
	EXPECT_EQ(PaperWhite->GetFlags() & ECVF_SetByMask, uint32(ECVF_SetByCode));
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), ENorvaSettingsGameUserSettingsWork::HDR);

	FString Read;
	ASSERT_TRUE(Brightness->CallReadValue(Context(), Read));
	EXPECT_EQ(Read, "250.5");
	UserSettings->SetHDRPaperWhiteNits(203.1234567f); // 203.12345886... in single precision
	ASSERT_TRUE(Brightness->CallReadValue(Context(), Read));
	EXPECT_EQ(Read, "203.123459") << "at most six decimals";
	// Trailing zeros and the point are dropped, so a whole number reads back as "200" and not as
	// "200.000000".
	UserSettings->SetHDRPaperWhiteNits(200.0f);
	ASSERT_TRUE(Brightness->CallReadValue(Context(), Read));
	EXPECT_EQ(Read, "200");
}

TEST_F(FHDRBindingsTest, NoGameUserSettingsNoValue)
{
	// No engine: nothing to read, and applying does nothing.
	UNorvaSettingHDRBinding* Output = Loose<UNorvaSettingHDRBinding>();
	UNorvaSettingHDRPeakBrightnessBinding* Peak = Loose<UNorvaSettingHDRPeakBrightnessBinding>();
	UNorvaSettingHDRBrightnessBinding* Brightness = Loose<UNorvaSettingHDRBrightnessBinding>();
	FString Read;
	EXPECT_FALSE(Output->CallReadValue(Context(), Read));
	EXPECT_FALSE(Peak->CallReadValue(Context(), Read));
	EXPECT_FALSE(Brightness->CallReadValue(Context(), Read));
	// These are texts the bindings accept when an engine runs, so it is the missing game user
	// settings that stop them and not the texts.
	Output->CallApplyValue(Context(), "true");
	Peak->CallApplyValue(Context(), "1200");
	Brightness->CallApplyValue(Context(), "300");
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0);
	EXPECT_EQ(Var(TEXT("r.HDR.PaperWhite"))->GetFloat(), 0.0f);
}

TEST_F(FHDRBindingsTest, PeakListChecks)
{
	UNorvaSettingChoice* Setting =
		Collection.Add<UNorvaSettingChoice>("Test.HDR.Peak", ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::Shared, 0, false);
	Setting->bOptionsFromBinding = true;
	UNorvaSettingHDRPeakBrightnessBinding* Peak = Bind<UNorvaSettingHDRPeakBrightnessBinding>(Setting);
	struct FCase
	{
		TArray<int32> Peaks;
		TArray<FString> Expected;
	};
	// Only the first step that fails to rise is reported: 300, 300, 200 gives "300 after 300" and
	// nothing about the 200, and equal neighbours already count as not rising. The numbers are
	// printed with grouping, as in 1,500. The binding's own default list must pass without a
	// problem.
	const FCase Cases[] = {
		{GetDefault<UNorvaSettingHDRPeakBrightnessBinding>()->PeakNits, {}},
		{{300, 500, 400}, {"Peaks: Peak Nits is not in rising order (400 after 500), so the calibration's steps jump back and forth."}},
		{{300, 300, 200}, {"Peaks: Peak Nits is not in rising order (300 after 300), so the calibration's steps jump back and forth."}},
		{{900, 2000, 1500}, {"Peaks: Peak Nits is not in rising order (1,500 after 2,000), so the calibration's steps jump back and forth."}},
		{{}, {"Peaks offers no peak besides System, so players cannot calibrate HDR."}},
	};
	for (const FCase& Case : Cases)
	{
		Peak->PeakNits = Case.Peaks;
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Peak->ValidateSetup(Setting, FText::FromString("Peaks"), Problems);
		EXPECT_EQ(MessagesOf(Problems), Case.Expected);
		if (!Problems.IsEmpty())
		{
			// An empty list still leaves "System" to choose and is only a warning, while a wrong
			// order is an error.
			EXPECT_EQ(Problems[0].Severity, Case.Peaks.IsEmpty() ? int32(EMessageSeverity::Warning) : int32(EMessageSeverity::Error));
			EXPECT_EQ(Problems[0].Context.Get(), Setting);
		}
	}
}

TEST_F(FHDRBindingsTest, ApplyThroughTheModelSwitchesAndSavesOnce)
{
	FRHIFacts::SetHDRAllowed(true);
	GRHISupportsHDROutput = true;
	UNorvaSettingToggle* HDR = Collection.AddToggle("Test.HDR.Output", ENorvaSettingApplyMode::OnApply);
	UNorvaSettingSlider* Brightness = Collection.AddSlider("Test.HDR.Brightness", ENorvaSettingApplyMode::OnApply, 200.0f);
	// The range and step leave 240 as a valid value, since 80 plus 16 steps of 10 is 240, so the
	// model passes it on unchanged.
	Brightness->MinValue = 80.0f;
	Brightness->MaxValue = 400.0f;
	Brightness->Step = 10.0f;
	UNorvaSettingChoice* Peak =
		Collection.Add<UNorvaSettingChoice>("Test.HDR.Peak", ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::Shared, 0, false);
	Peak->bOptionsFromBinding = true;
	Bind<UNorvaSettingHDRBinding>(HDR);
	Bind<UNorvaSettingHDRBrightnessBinding>(Brightness);
	Bind<UNorvaSettingHDRPeakBrightnessBinding>(Peak);
	// The engine has to run before the model loads, because without game user settings the
	// bindings neither read nor write.
	StartEngine();
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	// Loading has already applied and may have saved. With its counts and its file removed, the
	// one save and the file checked below come from Apply alone.
	ForgetLoadsWork();

	ASSERT_TRUE(Model->SetValue(HDR, "true"));
	ASSERT_TRUE(Model->SetValue(Brightness, "240"));
	ASSERT_TRUE(Model->SetValue(Peak, "1400"));
	// Setting the three values changed only the model so far; the engine's state must not move
	// before Apply.
	EXPECT_FALSE(UserSettings->IsHDREnabled()) << "On Apply";
	Model->Apply({}, nullptr, false);

	EXPECT_TRUE(UserSettings->IsHDREnabled());
	EXPECT_EQ(Var(TEXT("r.HDR.EnableHDROutput"))->GetInt(), 1);
	EXPECT_EQ(UserSettings->GetHDRPaperWhiteNits(), 240.0f);
	EXPECT_EQ(UserSettings->GetCurrentHDRDisplayNits(), 1400);
	EXPECT_TRUE(UserSettings->IsHDRCalibrationUsed());
	// Three bindings each asked for HDR work, yet it is gathered and carried out together, so the
	// settings are written once and nothing stays pending.
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, 1);
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().ApplyResolutionSettings, 0) << "HDR alone never re-applies the resolution";
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0);
	EXPECT_TRUE(IFileManager::Get().FileExists(GGameUserSettingsIni));
}
