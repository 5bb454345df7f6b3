// Node cards drawn by the renderer at 1920 x 1080 and 1280 x 720: an event
// card of the dock (a row budget of two, a repeat badge, a dotted path cut
// at its head) joined by the dashed connector to a value card with its
// scope line. Set NORVA_SCREENSHOT_DIR to keep the pictures.

#include "Panel/NorvaLabDashLine.h"
#include "Panel/NorvaLabNodeCard.h"

#include "Components/Panels.h"
#include "HAL/PlatformMisc.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/ScreenshotTestSupport.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/WidgetTestSupport.h"

namespace
{
using ScreenshotTesting::FShot;

FNorvaLabPin Pin(const char* Name, ENorvaLabPinFamily Family, const char* Value, bool bInput)
{
	FNorvaLabPin Made;
	Made.Name = FName(Name);
	Made.Family = Family;
	Made.Value = Value;
	Made.bInput = bInput;
	return Made;
}

class FNodeCardShot : public WidgetTesting::TRenderedTest<WidgetTesting::FWidgetTest>, public ::testing::WithParamInterface<FShot>
{
};
} // namespace

TEST_P(FNodeCardShot, EventCardAndValueCard)
{
	FNorvaLabEventRecord Record;
	Record.Member = FName("OnSettingApplied");
	Record.Kind = ENorvaLabCardKind::Event;
	Record.Count = 3;
	Record.Pins = {Pin("Tag", ENorvaLabPinFamily::Struct, "Norva.Settings.Display.Graphics.Upscaling.FrameGenerationMode", false),
		Pin("NewValue", ENorvaLabPinFamily::String, "Balanced", false), Pin("bNeedsRestart", ENorvaLabPinFamily::Boolean, "false", false)};
	const FNorvaLabCard Card(FName("NorvaSettingsSubsystem"), Record.Member, ENorvaLabCardKind::Event, FText::FromString("Setting Applied"),
		FText::FromString("Norva Settings | Events"), FText(), FText(), FString(),
		{FNorvaLabCardPin(FName("Tag"), ENorvaLabPinFamily::Struct, false, FText::FromString("Setting"))});
	UNorvaLabNodeCard* Event = CreateWidget<UNorvaLabNodeCard>(Loop.GetGameInstance());
	Held.Add(TStrongObjectPtr<UObject>(Event));
	Event->SetMaxPins(2);
	Event->SetRecord(Record, &Card, true);

	FNorvaLabValueNode Node;
	Node.Member = FName("GetSettingValue");
	Node.Pins = {Pin("Tag", ENorvaLabPinFamily::Struct, "Norva.Settings.Display.WindowMode", true),
		Pin("ReturnValue", ENorvaLabPinFamily::String, "Fullscreen", false)};
	Node.ScopeLine = FText::FromString("Display \xC2\xB7 Window mode");
	Node.bLive = false;
	UNorvaLabNodeCard* Value = CreateWidget<UNorvaLabNodeCard>(Loop.GetGameInstance());
	Held.Add(TStrongObjectPtr<UObject>(Value));
	Value->SetValueCard(true);
	Value->SetValueNode(Node, nullptr);

	UNorvaLabDashLine* Connector = Make<UNorvaLabDashLine>();
	Connector->Length = 48.f;
	const FShot Shot = GetParam();
	Show(SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)
			[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top)[Event->TakeWidget()] +
				SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[Connector->TakeWidget()] +
				SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top)[Value->TakeWidget()]],
		FVector2D(Shot.Width, Shot.Height));
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FSlateApplication::Get().Tick(0.f);
	}
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	if (!Kept.IsEmpty())
	{
		EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf("%s/node-cards-%dx%d.png", *Kept, Shot.Width, Shot.Height)));
	}
	// The card's body is drawn in the theme's surface colour.
	const FGeometry& Geometry = Event->Body->GetCachedWidget()->GetCachedGeometry();
	const FVector2D Inside = Geometry.LocalToAbsolute(FVector2D(Geometry.GetLocalSize().X - 4.0, Geometry.GetLocalSize().Y - 4.0));
	EXPECT_TRUE(ScreenshotTesting::Near(Renderer->GetPixel(int32(Inside.X), int32(Inside.Y)),
		UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Event).GetColor(ENorvaSettingsCoreUIColorRole::Surface), 8));
	// In the real font the path does not fit beside its label even cut: it wraps, costs two rows, and two pins are left out.
	EXPECT_NE(Event->WrapBoxes[0]->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Event->MoreText->GetText().ToString(), "+2 more");
}

INSTANTIATE_TEST_SUITE_P(NorvaLabUI, FNodeCardShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
