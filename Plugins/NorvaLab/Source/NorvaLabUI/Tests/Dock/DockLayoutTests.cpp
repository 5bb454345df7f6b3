// The dock's form and layout from a situation: the form's precedence, which
// layers show in each form, the panel's size thresholds, the strip's height
// and the room kept free below the screens.

#include "Dock/NorvaLabDockSubsystem.h"

#include <gtest/gtest.h>

namespace
{
using EForm = ENorvaLabDockForm;

/** The guide player in play, a chapter running, the panel wanted, on a 1920 x 1080 view. */
FNorvaLabDockSituation Playing()
{
	// This is the baseline for the tests below: at density 1 the layout has its plain sizes, a 256
	// panel and an 88 strip, so a test changes just the fields it is about.
	FNorvaLabDockSituation S;
	S.bGuidePlayer = true;
	S.bInPlay = true;
	S.bChapterForPlayer = true;
	S.bPanelWanted = true;
	S.ViewSize = FVector2D(1920.0, 1080.0);
	S.Density = 1.f;
	return S;
}

// Joins the names of the flags that are set, in the fixed order below, so that one string
// comparison also catches a layer that should be off. A flag added here changes the expected
// strings of the tables, and its place in the order matters.
FString Layers(const FNorvaLabDockLayout& L)
{
	FString Out;
	const auto Add = [&Out](bool bOn, const TCHAR* Name) {
		if (bOn)
		{
			// The first name gets no leading space, so no flags at all give an empty string, which
			// the "hidden" and "not in play" rows expect.
			Out += Out.IsEmpty() ? FString(Name) : FString(TEXT(" ")) + Name;
		}
	};
	Add(L.bShowHints, TEXT("hints"));
	Add(L.bShowPanelHint, TEXT("panelhint"));
	Add(L.bShowStepCard, TEXT("card"));
	Add(L.bShowStrip, TEXT("strip"));
	Add(L.bStripInPlay, TEXT("inplay"));
	Add(L.bShowNextChoice, TEXT("next"));
	Add(L.bShowPanel, TEXT("panel"));
	Add(L.bShowStripPanelHint, TEXT("strippanelhint"));
	return Out;
}
} // namespace

TEST(NorvaLabDockLayout, TheFormFollowsPlayThenHiddenThenScreen)
{
	struct FCase
	{
		bool bInPlay, bProductScreen, bHidden, bScreen;
		EForm Form;
	};
	// Rows set lower-ranked flags together with the one that must win. In the second row hidden
	// and screen are both set, yet being out of play gives None; in the fourth, hidden beats an
	// open screen.
	const FCase Cases[] = {
		{false, false, false, false, EForm::None},
		{false, false, true, true, EForm::None},
		{true, true, true, true, EForm::None},
		{true, false, true, true, EForm::Hidden},
		{true, false, false, true, EForm::Screen},
		{true, false, false, false, EForm::Play},
	};
	for (const FCase& Case : Cases)
	{
		FNorvaLabDockSituation S = Playing();
		S.bInPlay = Case.bInPlay;
		S.bProductScreenOnTop = Case.bProductScreen;
		S.bGuideHidden = Case.bHidden;
		S.bScreenOpen = Case.bScreen;
		// Starts as Play so that the rows expecting None pass only if MakeDockLayout writes the
		// form itself.
		EForm Form = EForm::Play;
		NorvaLabUI::MakeDockLayout(S, Form);
		EXPECT_EQ(Form, Case.Form) << Case.bInPlay << Case.bProductScreen << Case.bHidden << Case.bScreen;
	}
}

TEST(NorvaLabDockLayout, EachFormShowsItsLayersAndKeepsRoomOnlyBelowScreens)
{
	struct FCase
	{
		const char* Name;
		TFunction<void(FNorvaLabDockSituation&)> Change;
		const char* Layers;
		float Inset;
	};
	// Each row changes the baseline and names the layers left. The inset is panel plus strip, but
	// just while a screen is open: 256 + 88 = 344 for "a screen", yet 0 for plain play, where the
	// panel is up as well. A menu on top takes the panel away, which leaves the strip's 88.
	const FCase Cases[] = {
		{"play", [](FNorvaLabDockSituation&) {}, "hints panelhint card panel", 0.f},
		{"play with the tester: the strip takes the card's place", [](FNorvaLabDockSituation& S) { S.bShowTester = true; },
			"hints panelhint strip inplay next panel", 0.f},
		{"play without a chapter", [](FNorvaLabDockSituation& S) { S.bChapterForPlayer = false; }, "hints panelhint panel", 0.f},
		{"the done moment keeps the card", [](FNorvaLabDockSituation& S) {
			 // No chapter would normally drop the card, as in the row before; the done flag alone
			 // holds it.
			 S.bChapterForPlayer = false;
			 S.bStepDoneShown = true;
		 },
			"hints panelhint card panel", 0.f},
		{"another player's guide", [](FNorvaLabDockSituation& S) { S.bGuidePlayer = false; }, "hints", 0.f},
		{"touring the changes", [](FNorvaLabDockSituation& S) { S.bTourActive = true; }, "panel", 0.f},
		{"a screen", [](FNorvaLabDockSituation& S) { S.bScreenOpen = true; }, "strip next panel", 256.f + 88.f},
		{"a menu on top keeps the panel out", [](FNorvaLabDockSituation& S) {
			 S.bScreenOpen = true;
			 S.bMenuOnTop = true;
		 },
			"strip next strippanelhint", 88.f},
		{"the panel screen open drops Next", [](FNorvaLabDockSituation& S) {
			 S.bScreenOpen = true;
			 S.bPanelScreenOpen = true;
			 S.bPanelWanted = false;
		 },
			"strip", 88.f},
		{"hidden", [](FNorvaLabDockSituation& S) { S.bGuideHidden = true; }, "", 0.f},
		{"not in play", [](FNorvaLabDockSituation& S) { S.bInPlay = false; }, "", 0.f},
		{"1280 x 720 is too small for the panel", [](FNorvaLabDockSituation& S) { S.ViewSize = FVector2D(1280.0, 720.0); },
			"hints panelhint card", 0.f},
	};
	for (const FCase& Case : Cases)
	{
		FNorvaLabDockSituation S = Playing();
		Case.Change(S);
		EForm Form = EForm::None;
		const FNorvaLabDockLayout L = NorvaLabUI::MakeDockLayout(S, Form);
		EXPECT_EQ(Layers(L), FString(Case.Layers)) << Case.Name;
		EXPECT_FLOAT_EQ(L.ScreenInset, Case.Inset) << Case.Name;
		// A panel that is not shown must report height 0, because the inset and the padding of
		// other layers are built from this value.
		EXPECT_FLOAT_EQ(L.PanelHeight, L.bShowPanel ? 256.f : 0.f) << Case.Name;
	}
}

TEST(NorvaLabDockLayout, ThePanelThresholdsAndTheStripHeightGrowWithTheDensity)
{
	struct FCase
	{
		double Width, Height;
		float Density;
		bool bPanel;
	};
	// Rows sit on both sides of each limit. At density 1 the smallest view is 1128 x 944. At 1.3
	// that grows to 1466.4 x 1227.2, so a width of 1466.5 passes, 1466.3 fails, and 1920 x 1080
	// fails on its height. Density 0 counts as 0.1, which makes the limits 112.8 x 94.4 and lets
	// 113 x 95 pass.
	const FCase Cases[] = {
		{1128.0, 944.0, 1.f, true},
		{1127.0, 1080.0, 1.f, false},
		{1920.0, 943.0, 1.f, false},
		{1466.5, 1227.3, 1.3f, true},
		{1466.3, 1227.3, 1.3f, false},
		{1920.0, 1080.0, 1.3f, false},
		{113.0, 95.0, 0.f, true},
	};
	for (const FCase& Case : Cases)
	{
		FNorvaLabDockSituation S = Playing();
		S.ViewSize = FVector2D(Case.Width, Case.Height);
		S.Density = Case.Density;
		EForm Form = EForm::None;
		const FNorvaLabDockLayout L = NorvaLabUI::MakeDockLayout(S, Form);
		EXPECT_EQ(L.bShowPanel, Case.bPanel) << Case.Width << " x " << Case.Height << " at " << Case.Density;
		// Uses the same lower bound on the density, so the last row expects a height of 25.6 and
		// not 0.
		EXPECT_FLOAT_EQ(L.PanelHeight, Case.bPanel ? 256.f * FMath::Max(Case.Density, 0.1f) : 0.f);
	}

	struct FStrip
	{
		double Height;
		float Density;
		float Strip;
	};
	// The strip has three heights: 48 below a view height of 440, 72 from 440 and 88 from 800. A
	// view height of 0 gets the full 88. The last row multiplies the result by the density: 72 *
	// 1.3 = 93.6.
	const FStrip Strips[] = {{720.0, 1.f, 72.f}, {400.0, 1.f, 48.f}, {1080.0, 1.f, 88.f}, {0.0, 1.f, 88.f}, {439.0, 1.f, 48.f},
		{440.0, 1.f, 72.f}, {799.0, 1.f, 72.f}, {800.0, 1.f, 88.f}, {720.0, 1.3f, 72.f * 1.3f}};
	for (const FStrip& Case : Strips)
	{
		FNorvaLabDockSituation S = Playing();
		S.bScreenOpen = true;
		S.ViewSize = FVector2D(1920.0, Case.Height);
		S.Density = Case.Density;
		EForm Form = EForm::None;
		const FNorvaLabDockLayout L = NorvaLabUI::MakeDockLayout(S, Form);
		EXPECT_FLOAT_EQ(L.StripHeight, Case.Strip) << Case.Height << " at " << Case.Density;
		// Holds with and without a panel: at 1080 it is 256 + 88 = 344, at 720 the view is too low
		// for the panel and the strip's 72 is all.
		EXPECT_FLOAT_EQ(L.ScreenInset, L.PanelHeight + L.StripHeight);
	}
	FNorvaLabDockSituation Play = Playing();
	Play.bChapterForPlayer = false;
	EForm Form = EForm::None;
	EXPECT_FLOAT_EQ(NorvaLabUI::MakeDockLayout(Play, Form).StripHeight, 0.f) << "no strip, no height";
}
