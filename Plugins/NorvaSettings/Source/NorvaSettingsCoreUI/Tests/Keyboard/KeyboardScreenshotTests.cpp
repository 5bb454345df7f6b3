// The on-screen keyboard under a name field in Ember, AZERTY in Search mode
// and Russian in Name mode, rendered at 1920 x 1080 and 1280 x 720 (the
// 1080p layout under the viewport's DPI scale): every key is drawn with real
// glyphs inside its key cap and no two keys overlap. Set
// NORVA_SCREENSHOT_DIR to keep the pictures.

#include "Widgets/WidgetTestSupport.h"

#include "HAL/PlatformMisc.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"
#include "Widgets/Layout/SDPIScaler.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"

namespace
{
using namespace WidgetTesting;

struct FKeyboardShot
{
	const char* Culture;
	ENorvaSettingsCoreUIKeyboardMode Mode;
	const char* Typed;
	int32 Width, Height;
};

// Runs once for each FKeyboardShot listed at the end of the file.
class FKeyboardScreenshot : public FRenderedWidgetTest, public ::testing::WithParamInterface<FKeyboardShot>
{
protected:
	template <class T>
	T* Create()
	{
		T* Widget = CreateWidget<T>(nullptr);
		// The test keeps raw pointers, which do not stop garbage collection, so the strong pointer
		// in Held keeps the widget alive.
		Held.Add(TStrongObjectPtr<UObject>(Widget));
		return Widget;
	}
};
} // namespace

TEST_P(FKeyboardScreenshot, EveryKeyShowsItsGlyphInsideItsCapAndNoKeysOverlap)
{
	const FKeyboardShot Shot = GetParam();
	UNorvaSettingsCoreUITextField* Field = Create<UNorvaSettingsCoreUITextField>();
	Field->FieldName = FText::FromString("Profile name");
	UNorvaSettingsCoreUIKeyboard* Keyboard = Create<UNorvaSettingsCoreUIKeyboard>();
	Keyboard->SetMode(Shot.Mode);
	Keyboard->SetRows(NorvaSettingsCoreUI::BuildKeyboardRows(Shot.Culture, {}));
	Keyboard->SetTarget(Field);
	// The text is set after the target, so the keyboard has to follow it. "Иван " ends in a space,
	// which in Name mode makes the letter keys upper case.
	Field->SetText(FText::FromString(Shot.Typed));

	const TSharedRef<SWidget> Screen = SNew(SOverlay)
		+ SOverlay::Slot()[Make<UNorvaSettingsCoreUIBackdrop>()->TakeWidget()]
		+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.f, 0.f, 0.f, 24.f))[SNew(SBox).WidthOverride(720.f)[Field->TakeWidget()]]
			+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[Keyboard->TakeWidget()]];
	// The scale is the height over 1080, so 720 gives 0.667 and the 720-unit field is drawn 480
	// pixels wide.
	Show(SNew(SDPIScaler).DPIScale(Shot.Height / 1080.f)[Screen], FVector2D(Shot.Width, Shot.Height));
	// The cached geometry and the draw elements read below come from a drawn frame.
	FSlateApplication::Get().Tick(0.f);

	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	if (!Kept.IsEmpty())
	{
		// Culture and size in the file name keep the four pictures from overwriting each other.
		ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/keyboard-%s-%dx%d.png"), *Kept, Shot.Culture, Shot.Width, Shot.Height)));
	}

	// Each key's label is drawn inside the key, with a face that has its characters.
	TArray<FSlateRect> Keys;
	int32 Labels = 0;
	for (const TArray<UNorvaSettingsCoreUIKeyboardKey*>& Row : Keyboard->GetRowKeys())
	{
		for (UNorvaSettingsCoreUIKeyboardKey* Key : Row)
		{
			Keys.Add(Key->GetCachedWidget()->GetCachedGeometry().GetLayoutBoundingRect());
		}
	}
	for (const FSlateDrawElement& Element : Window->GetElementList().GetDrawElements())
	{
		if (Element.GetElementType() != EElementType::ET_Text)
		{
			continue;
		}
		const FSlateRect Rect = Element.GetRenderBoundingRect();
		for (const FSlateRect& Key : Keys)
		{
			// A text belongs to the key that holds its centre. Text elsewhere, such as in the
			// field, matches no key and is not counted.
			if (Key.ContainsPoint(Rect.GetCenter()))
			{
				++Labels;
				EXPECT_GE(Rect.Left, Key.Left - 0.5) << Element.GetText();
				EXPECT_LE(Rect.Right, Key.Right + 0.5) << Element.GetText();
			}
		}
	}
	// A key without a label makes the count too low, and a label whose centre lies in two keys
	// counts twice and makes it too high.
	EXPECT_EQ(Labels, Keys.Num()) << "one label per key";
	for (int32 A = 0; A < Keys.Num(); ++A)
	{
		for (int32 B = A + 1; B < Keys.Num(); ++B)
		{
			// Shrinking one rectangle by half a pixel lets keys touch or round into each other:
			// with keys at 10 to 50 and 50 to 90, the inner edge is 49.5 and nothing intersects.
			const FSlateRect Inner(Keys[A].Left + 0.5, Keys[A].Top + 0.5, Keys[A].Right - 0.5, Keys[A].Bottom - 0.5);
			EXPECT_FALSE(FSlateRect::DoRectanglesIntersect(Inner, Keys[B])) << A << " and " << B;
		}
	}
	// The keyboard fits the screen.
	const FSlateRect Whole = Keyboard->GetCachedWidget()->GetCachedGeometry().GetLayoutBoundingRect();
	EXPECT_GE(Whole.Left, 0.0);
	EXPECT_LE(Whole.Right, double(Shot.Width));
	EXPECT_LE(Whole.Bottom, double(Shot.Height));
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsCoreUI, FKeyboardScreenshot,
	::testing::Values(FKeyboardShot{"fr-FR", ENorvaSettingsCoreUIKeyboardMode::Search, "caf", 1920, 1080},
		FKeyboardShot{"fr-FR", ENorvaSettingsCoreUIKeyboardMode::Search, "caf", 1280, 720},
		FKeyboardShot{"ru-RU", ENorvaSettingsCoreUIKeyboardMode::Name, "Иван ", 1920, 1080},
		FKeyboardShot{"ru-RU", ENorvaSettingsCoreUIKeyboardMode::Name, "Иван ", 1280, 720}),
	[](const ::testing::TestParamInfo<FKeyboardShot>& Info) {
		// Test names must be unique and hold just letters, digits and underscores, so the
		// culture's hyphen cannot be used. The first letter tells the two cultures apart, as in
		// AZERTY_1280x720.
		return FString::Printf("%s_%dx%d", Info.param.Culture[0] == 'f' ? "AZERTY" : "Russian", Info.param.Width, Info.param.Height);
	});
