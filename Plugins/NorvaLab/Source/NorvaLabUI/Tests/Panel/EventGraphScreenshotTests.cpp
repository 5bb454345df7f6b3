// The event graph drawn by the renderer at 1920 x 1080 and 1280 x 720: a
// real event of the test product's subject, recorded through the event
// subsystem's watch, in the panel screen's form (with a value card beside
// or under it) above the dock's compact form. Set NORVA_SCREENSHOT_DIR to
// keep the pictures.

#include "Panel/NorvaLabEventGraph.h"

#include "Components/Panels.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "HAL/PlatformMisc.h"
#include "NativeGameplayTags.h"
#include "Panel/EventGraphTestTypes.h"
#include "Panel/NorvaLabNodeCard.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/ScreenshotTestSupport.h"
#include "Widgets/WidgetTestSupport.h"

UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_GraphShotWindowMode, "Norva.Settings.Display.WindowMode");

namespace
{
using ScreenshotTesting::FShot;
using ERole = ENorvaSettingsCoreUIColorRole;

FNorvaLabNoteLine Line(const char* Label, const char* Value, bool bMono)
{
	FNorvaLabNoteLine Made;
	Made.Label = FText::FromString(Label);
	Made.Value = FText::FromString(Value);
	Made.bMono = bMono;
	// Definitions only on the panel screen: the dock keeps its What and Saved notes.
	Made.bPanelScreenOnly = true;
	return Made;
}

class FEventGraphShot : public WidgetTesting::TRenderedTest<WidgetTesting::FWidgetTest>, public ::testing::WithParamInterface<FShot>
{
protected:
	void SetUp() override
	{
		FGraphTestLog::Get() = FGraphTestLog();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		NorvaLab::RegisterProduct(UGraphTestProduct::StaticClass());
		TRenderedTest::SetUp();
	}
	void TearDown() override
	{
		TRenderedTest::TearDown();
		NorvaLab::UnregisterProduct(UGraphTestProduct::StaticClass());
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		FGraphTestLog::Get() = FGraphTestLog();
	}

	UNorvaLabEventGraph* NewGraph(bool bCompact)
	{
		UNorvaLabEventGraph* Graph = CreateWidget<UNorvaLabEventGraph>(Loop.GetGameInstance());
		Held.Add(TStrongObjectPtr<UObject>(Graph));
		Graph->SetOwningLocalPlayer(Loop.GetGameInstance()->GetFirstGamePlayer());
		Graph->SetCompact(bCompact);
		return Graph;
	}

	FMemorySaveGameSystem Saves;
};
} // namespace

TEST_P(FEventGraphShot, PanelScreenAndDockShowARecordedEvent)
{
	FNorvaLabCardNotes& Notes = FGraphTestLog::Get().Notes;
	Notes.WhatHappened = FText::FromString("The settings subsystem applied the new window mode: the game now runs in a borderless window on the "
										   "current monitor, and every listener heard of the change.");
	Notes.Saved = FText::FromString("Window Mode = Borderless, written to NorvaSettings.ini.");
	Notes.Definition = {Line("Setting", "Norva.Settings.Display.WindowMode", true), Line("Applies", "At once, no confirmation", false),
		Line("Scope", "Shared by every local player", false)};
	UGraphTestSubject* Subject = Make<UGraphTestSubject>();
	FGraphTestLog::Get().Subject = Subject;
	UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Loop.GetGameInstance());
	ASSERT_NE(Events, nullptr);
	Events->AddPlayerObjects(Loop.GetGameInstance()->GetFirstGamePlayer());
	ASSERT_TRUE(Events->IsWatched(Subject));

	const FShot Shot = GetParam();
	UNorvaLabEventGraph* Panel = NewGraph(false);
	UNorvaLabEventGraph* Dock = NewGraph(true);
	UNorvaLabNodeCard* Value = CreateWidget<UNorvaLabNodeCard>(Loop.GetGameInstance());
	Held.Add(TStrongObjectPtr<UObject>(Value));
	Value->SetValueCard(true);
	Value->SetAllowGrow(true);
	FNorvaLabValueNode Node;
	Node.Member = "GetSettingValue";
	FNorvaLabPin& Tag = Node.Pins.AddDefaulted_GetRef();
	Tag.Name = "Setting";
	Tag.Family = ENorvaLabPinFamily::Struct;
	Tag.Value = "Norva.Settings.Display.WindowMode";
	Tag.bInput = true;
	FNorvaLabPin& Result = Node.Pins.AddDefaulted_GetRef();
	Result.Name = "ReturnValue";
	Result.Value = "Borderless";
	Node.ScopeLine = FText::FromString("Display \xC2\xB7 Window mode");
	Value->SetValueNode(Node, nullptr);
	Panel->SetSide(Value);
	// As the panel screen lays itself out: wide from 1092 units of content, medium below.
	const float Content = FMath::Min(1304.f, float(Shot.Width) - 272.f);
	Panel->SetPanelLayout(Content >= 1092.f ? 2 : 1, Content);

	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Panel);
	const auto Surface = [this, &View](ERole Role) {
		UBorder* Border = Make<UBorder>();
		NorvaSettingsCoreUI::StyleBorder(Border, View, ENorvaSettingsCoreUIRadius::None, View.GetColor(Role), FLinearColor::Transparent, 0.f);
		return Border->TakeWidget();
	};
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	const auto Draw = [&Kept, &Shot, this](const char* Name) {
		for (int32 Frame = 0; Frame < 3; ++Frame)
		{
			FSlateApplication::Get().Tick(0.f);
		}
		if (!Kept.IsEmpty())
		{
			EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf("%s/event-graph-%s-%dx%d.png", *Kept, Name, Shot.Width, Shot.Height)));
		}
	};

	// The panel screen's content: the graph at the content width the screen gives it.
	Show(SNew(SOverlay) + SOverlay::Slot()[Surface(ERole::SurfaceRaised)] +
			SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(136.f, 48.f)[SNew(SBox).WidthOverride(Content)[Panel->TakeWidget()]],
		FVector2D(Shot.Width, Shot.Height));
	// The real event: the subject fires and the watch records it.
	Subject->OnValueApplied.Broadcast(TAG_GraphShotWindowMode, TEXT("Borderless"), true);
	Draw("panel");
	EXPECT_NE(Panel->DefinitionBox->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Panel->Card->Pins.Num(), 3);

	// The dock at the bottom of the view: a graph made after the event shows it from the start.
	FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
	Show(SNew(SOverlay) + SOverlay::Slot()[Surface(ERole::Surface)] +
			SOverlay::Slot().VAlign(VAlign_Bottom)[SNew(SBox).HeightOverride(256.f)[SNew(SOverlay) + SOverlay::Slot()[Surface(ERole::Backdrop)] +
																						  SOverlay::Slot().Padding(48.f, 16.f)[Dock->TakeWidget()]]],
		FVector2D(Shot.Width, Shot.Height));
	Draw("dock");
	for (UNorvaLabEventGraph* Graph : {Panel, Dock})
	{
		EXPECT_EQ(Graph->Card->TitleText->GetText().ToString(), "Value Applied");
		ASSERT_EQ(Graph->Card->Pins.Num(), 3);
		EXPECT_EQ(Graph->Card->Pins[0].Value, "Norva.Settings.Display.WindowMode");
	}
	EXPECT_NE(Dock->WhatNote->GetVisibility(), ESlateVisibility::Collapsed) << "panel-only definitions leave the dock its notes";
	// The card's body is drawn in the theme's surface colour.
	const FGeometry& Geometry = Dock->Card->Body->GetCachedWidget()->GetCachedGeometry();
	const FVector2D Inside = Geometry.LocalToAbsolute(FVector2D(Geometry.GetLocalSize().X - 4.0, Geometry.GetLocalSize().Y - 4.0));
	EXPECT_TRUE(ScreenshotTesting::Near(Renderer->GetPixel(int32(Inside.X), int32(Inside.Y)), View.GetColor(ERole::Surface), 8));
}

INSTANTIATE_TEST_SUITE_P(NorvaLabUI, FEventGraphShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
