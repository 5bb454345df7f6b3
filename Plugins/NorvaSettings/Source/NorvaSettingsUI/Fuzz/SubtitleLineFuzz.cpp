// The subtitle line: whatever speaker and text (markup characters
// included), font size and scale it is given, the rich text reads back as
// the speaker's lead and the text exactly as they came, and the line is
// drawn with a finite font, outline, wrap width and measure within the
// display's range.
//
// Input: a flags byte (bit 0: speaker names shown, bit 1: plain font), four
// bytes of font size and four of scale (their bits as they come, so infinities
// and NaNs too), then the speaker up to a line feed and the rest as the text.

#include "NorvaFuzz.h"

#include "Framework/Application/SlateApplication.h"
#include "Subtitles/NorvaSettingsSubtitleLine.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "Subtitles/NorvaSettingsSubtitleText.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Text/SRichTextBlock.h"

#include <cstring>

namespace
{
using NorvaFuzz::Printable;

/** Slate and one line, for the whole run. */
struct FScene
{
	TStrongObjectPtr<UNorvaSettingsSubtitleLine> Line;

	FScene()
	{
		FSlateApplication::Create();
		Line.Reset(NewObject<UNorvaSettingsSubtitleLine>(GetTransientPackage()));
		Line->TakeWidget();
	}
	static FScene& Get()
	{
		static FScene Scene;
		return Scene;
	}
};

float ReadFloat(NorvaFuzz::FInput& Input)
{
	uint8_t Bytes[4];
	for (uint8_t& Byte : Bytes)
	{
		Byte = Input.Byte();
	}
	float Value = 0.f;
	std::memcpy(&Value, Bytes, sizeof(Value));
	return Value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	NorvaFuzz::FInput Input(Data, Size);
	const uint8_t Flags = Input.Byte();
	FNorvaSettingsSubtitleStyle Style;
	Style.bSpeakerNames = (Flags & 1) != 0;
	Style.bPlainFont = (Flags & 2) != 0;
	Style.Size = ReadFloat(Input);
	const float Scale = ReadFloat(Input);
	const FString Speaker(Input.Until('\n'));
	const FString Text(Input.Rest());

	UNorvaSettingsSubtitleLine* Line = FScene::Get().Line.Get();
	Line->SetLineStyle(Style, Scale);
	Line->SetLineContent(FText::FromString(Speaker), FText::FromString(Text), FLinearColor(0.f, 0.f, 0.f, 0.f));
	const TSharedPtr<SRichTextBlock> Rich = Line->GetRichText();
	FUZZ_CHECK(Rich, "the line has no rich text");

	// The markup round trip: what shows is the lead and the text as given.
	FString Shown;
	for (const SRichTextBlock::FRun& Run : SRichTextBlock::ParseMarkup(Rich->GetText().ToString()))
	{
		Shown += Run.Text;
	}
	const bool bLead = Style.bSpeakerNames && !Speaker.TrimStartAndEnd().IsEmpty();
	const FString Expected = (bLead ? NorvaSettings::FormatSpeakerLead(FText::FromString(Speaker)).ToString() : FString()) + Text;
	FUZZ_CHECK(Shown == Expected, "shows \"" + Printable(Shown) + "\" for \"" + Printable(Expected) + "\"");

	// Drawn within the display's range.
	const FSlateFontInfo& Font = Rich->GetTextStyle().Font;
	const float Largest = NorvaSettings::MaxSubtitleSize * NorvaSettings::MaxSubtitleScale;
	FUZZ_CHECK(Font.Size >= 1.f && Font.Size <= Largest, "font size " + std::to_string(Font.Size));
	FUZZ_CHECK(Font.OutlineSettings.OutlineSize >= 1 && Font.OutlineSettings.OutlineSize <= int32(Largest),
		"outline " + std::to_string(Font.OutlineSettings.OutlineSize));
	FUZZ_CHECK(FMath::IsFinite(Rich->GetWrapTextAt()) && Rich->GetWrapTextAt() > 0.f, "wrap width " + std::to_string(Rich->GetWrapTextAt()));
	Line->GetCachedWidget()->SlatePrepass(1.f);
	const FVector2D Measured = Line->GetCachedWidget()->GetDesiredSize();
	FUZZ_CHECK(FMath::IsFinite(Measured.X) && FMath::IsFinite(Measured.Y), "measure " + std::to_string(Measured.X) + " x " + std::to_string(Measured.Y));
	return 0;
}
