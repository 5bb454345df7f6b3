/*
 * Lays out the subtitle lines at the bottom of the safe area and keeps their boxes steady.
 * LayoutSubtitleLines reuses one widget per line, passes it style, wrap width and content, then
 * has UpdateLineSizes measure the result and set minimum sizes. Last, it pads the whole block
 * upward by the project's offset or by GetFooterClearance, whichever is larger. Sizes are
 * remembered per line id and are dropped when the layout key changes or the line is gone.
 */
#include "Subtitles/NorvaSettingsSubtitleDisplay.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Overlay.h"
#include "Components/SafeZone.h"
#include "Components/Spacer.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Logging/MessageLog.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsUIViewport.h"
#include "Subtitles/NorvaSettingsSubtitleLine.h"
#include "Widgets/SBoxWidgets.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsSubtitleDisplay"

namespace
{
/** Lines use at most this share of the safe area's width. */
constexpr double WidthShare = 0.8;
} // namespace

UNorvaSettingsSubtitleDisplay::UNorvaSettingsSubtitleDisplay()
{
	bIsFocusable = false;
	SetVisibility(ESlateVisibility::HitTestInvisible);
}

void UNorvaSettingsSubtitleDisplay::BuildDefaultWidgetTree()
{
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("SubtitleRoot"));
	USafeZone* Safe = WidgetTree->ConstructWidget<USafeZone>(USafeZone::StaticClass(), FName("SubtitleSafeZone"));
	if (UOverlaySlot* SafeSlot = Root->AddChildToOverlay(Safe))
	{
		SafeSlot->SetHorizontalAlignment(HAlign_Fill);
		SafeSlot->SetVerticalAlignment(VAlign_Fill);
	}
	UVerticalBox* Holder = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("LinesHolder"));
	Safe->SetContent(Holder);
	if (UPanelSlot* HolderSlot = Holder->Slot)
	{
		if (USafeZoneSlot* ZoneSlot = Cast<USafeZoneSlot>(HolderSlot))
		{
			ZoneSlot->SetHorizontalAlignment(HAlign_Fill);
			ZoneSlot->SetVerticalAlignment(VAlign_Fill);
		}
	}
	// The spacer takes the height the lines leave free, which pushes them to the bottom of the
	// safe area.
	USpacer* Space = WidgetTree->ConstructWidget<USpacer>(USpacer::StaticClass(), FName("LinesSpace"));
	if (UVerticalBoxSlot* SpaceSlot = Holder->AddChildToVerticalBox(Space))
	{
		SpaceSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	}
	// LayoutSubtitleLines looks the panel up by this name when the tree was not built here, so
	// both names must match.
	UVerticalBox* LinesBox = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Lines"));
	if (UVerticalBoxSlot* LinesSlot = Holder->AddChildToVerticalBox(LinesBox))
	{
		LinesSlot->SetHorizontalAlignment(HAlign_Center);
		LinesSlot->SetVerticalAlignment(VAlign_Bottom);
	}
	SafeArea = Safe;
	Lines = LinesBox;
	WidgetTree->RootWidget = Root;
}

void UNorvaSettingsSubtitleDisplay::LayoutSubtitleLines(const TArray<FNorvaSettingsSubtitleDisplayLine>& InLines, const FNorvaSettingsSubtitleStyle& InStyle, float InScale)
{
	// Paddings and the layout key derive from these: within what the display draws.
	FNorvaSettingsSubtitleStyle Style = InStyle;
	Style.Size = NorvaSettings::ClampSubtitleSize(Style.Size);
	const float Scale = NorvaSettings::ClampSubtitleScale(InScale);
	if (!Lines && WidgetTree)
	{
		Lines = WidgetTree->FindWidget<UPanelWidget>(FName("Lines"));
	}
	if (!Lines || !WidgetTree)
	{
		if (InLines.Num() > 0 && !bNoLinesReported)
		{
			// Layout runs again and again while subtitles are queued; the flag keeps this to one
			// report per display.
			bNoLinesReported = true;
			NorvaSettingsCore::ReportSetupProblem(this, EMessageSeverity::Warning,
				FText::Format(LOCTEXT("NoLines", "Norva Settings: the subtitle display {0} has no panel named Lines, so no subtitle shows."),
					FText::FromString(GetClass()->GetName())),
				LOCTEXT("NoLinesFix",
					"Add a Vertical Box named Lines to the Widget Blueprint, or clear Project Settings > Norva Settings Screen > Subtitle Display Class."));
		}
		return;
	}
	// The pool only grows. Widgets beyond the current line count are collapsed below and used
	// again later.
	while (LineWidgets.Num() < InLines.Num())
	{
		UNorvaSettingsSubtitleLine* Line = NewObject<UNorvaSettingsSubtitleLine>(WidgetTree);
		Lines->AddChild(Line);
		LineWidgets.Add(Line);
	}
	const FGeometry& Geometry = GetCachedGeometry();
	const FVector2D Local = Geometry.GetLocalSize();
	// Stays 0 until the display has a size, and the line then wraps by its font size alone. A
	// width of 1920 without margins gives 1920 * 0.8 = 1536.
	double Available = 0.0;
	if (Local.X > 0.0)
	{
		const FMargin Margin = NorvaSettingsUI::GetSafeZoneMargin(Local * Geometry.Scale, Geometry.Scale);
		Available = FMath::Max(0.0, (Local.X - Margin.Left - Margin.Right) * WidthShare);
	}
	for (int32 Index = 0; Index < LineWidgets.Num(); ++Index)
	{
		UNorvaSettingsSubtitleLine* Widget = LineWidgets[Index];
		if (Index >= InLines.Num())
		{
			Widget->SetVisibility(ESlateVisibility::Collapsed);
			continue;
		}
		const FNorvaSettingsSubtitleDisplayLine& Line = InLines[Index];
		Widget->SetLineStyle(Style, Scale);
		if (FMath::Abs(double(Widget->WrapWidth) - Available) > 1e-8)
		{
			Widget->WrapWidth = float(FMath::Max(Available, 0.0));
			Widget->ApplyLineStyle();
		}
		Widget->SetLineContent(Line.Speaker, Line.Text, Line.SpeakerColor);
		Widget->SetRenderOpacity(FMath::Clamp(Line.Opacity, 0.f, 1.f));
		Widget->SetVisibility(ESlateVisibility::HitTestInvisible);
		if (UVerticalBoxSlot* LineSlot = Cast<UVerticalBoxSlot>(Widget->Slot))
		{
			LineSlot->SetHorizontalAlignment(HAlign_Center);
			// The gap above a line is a third of the scaled font size, so 8 units at size 24 and
			// scale 1. The first line has none.
			LineSlot->SetPadding(FMargin(0.f, Index == 0 ? 0.f : Scale * Style.Size / 3.f, 0.f, 0.f));
		}
	}
	// Holds what changes a line's measured size apart from its text: font size and kind, speaker
	// names, wrap width and geometry scale. Anything new that affects the size belongs in here, or
	// old minimum sizes stay in use.
	const FString Key = FString::Printf(TEXT("%.3f|%d|%d|%.2f|%.4f"), double(Scale * Style.Size), Style.bPlainFont ? 1 : 0, Style.bSpeakerNames ? 1 : 0,
		Available, double(Geometry.Scale));
	// Has to follow the loop above, because it measures the lines with their new style and text.
	UpdateLineSizes(InLines, Key, Geometry.Scale);
	if (UVerticalBoxSlot* LinesSlot = Cast<UVerticalBoxSlot>(Lines->Slot))
	{
		const float Offset = Scale * UNorvaSettingsProjectSettings::Get()->SubtitleOffset;
		LinesSlot->SetPadding(FMargin(0.f, 0.f, 0.f, FMath::Max(Offset, GetFooterClearance(Scale * Style.Size / 3.f))));
	}
}

// Returns how far the lines must be lifted within the safe area to clear the highest footer, or 0
// without a host, a size or a footer. With a height of 1080, a footer top at 1000, a safe bottom
// margin of 30 and a gap of 8, the result is 80 - 30 + 8 = 58.
float UNorvaSettingsSubtitleDisplay::GetFooterClearance(float Gap) const
{
	// The first player's open screens: a footer of prompts stays readable above the lines' place.
	const UWorld* World = GetWorld();
	const UGameInstance* GameInstance = World ? World->GetGameInstance() : GetTypedOuter<UGameInstance>();
	const UNorvaSettingsCoreUIStackSubsystem* Stack = GameInstance ? UNorvaSettingsCoreUIStackSubsystem::Get(GameInstance->GetFirstGamePlayer()) : nullptr;
	const UNorvaSettingsCoreUIHost* Host = Stack ? Stack->GetHost() : nullptr;
	const FGeometry& Geometry = GetCachedGeometry();
	const FVector2D Local = Geometry.GetLocalSize();
	if (!Host || Local.Y <= 0.0)
	{
		return 0.f;
	}
	TArray<FNorvaSettingsCoreUIScreenPartRect> Rects;
	Host->CollectScreenRects(Rects);
	double Clearance = 0.0;
	for (const FNorvaSettingsCoreUIScreenPartRect& Part : Rects)
	{
		if ((Part.Flags & FNorvaSettingsCoreUIScreenPartRect::FooterFlag) != 0)
		{
			const double Top = Geometry.AbsoluteToLocal(FVector2D(Part.Rect.Left, Part.Rect.Top)).Y;
			Clearance = FMath::Max(Clearance, Local.Y - Top);
		}
	}
	if (Clearance <= 0.0)
	{
		return 0.f;
	}
	// The lines sit inside the safe area, whose bottom margin already lifts them.
	const FMargin Safe = NorvaSettingsUI::GetSafeZoneMargin(Local * Geometry.Scale, Geometry.Scale);
	return float(FMath::Max(Clearance - Safe.Bottom, 0.0)) + Gap;
}

// Gives each line the largest size it has had under the current layout key, so a box doesn't
// shrink while its text changes.
void UNorvaSettingsSubtitleDisplay::UpdateLineSizes(const TArray<FNorvaSettingsSubtitleDisplayLine>& InLines, const FString& InLayoutKey, float GeometryScale)
{
	// Only the layout key ignores letter case; the lines' texts never reach it.
	if (!InLayoutKey.Equals(LayoutKey, ESearchCase::IgnoreCase))
	{
		LineSizes.Empty();
		LayoutKey = InLayoutKey;
	}
	TSet<int32> Seen;
	const float LayoutScale = FMath::Max(GeometryScale, 0.01f);
	for (int32 Index = 0; Index < LineWidgets.Num() && Index < InLines.Num(); ++Index)
	{
		UNorvaSettingsSubtitleLine* Widget = LineWidgets[Index];
		const int32 Id = InLines[Index].LineId;
		// Id 0 means no memory between layouts: the box simply fits its text.
		if (Id == 0)
		{
			Widget->SetMinimumSize(FVector2D::ZeroVector);
			continue;
		}
		Seen.Add(Id);
		FVector2D& Size = LineSizes.FindOrAdd(Id);
		FVector2D Measured = FVector2D::ZeroVector;
		if (const TSharedPtr<SBorder> Border = Widget->GetBorderWidget())
		{
			// The prepass runs only when the scale differs from the last one measured;
			// ApplyLineStyle resets MeasuredScale to force it. The border is measured, not the box
			// around it, because the box already includes the minimum size.
			if (Widget->MeasuredScale != LayoutScale)
			{
				Border->SlatePrepass(LayoutScale);
				Widget->MeasuredSize = Border->GetDesiredSize();
				Widget->MeasuredScale = LayoutScale;
			}
			Measured = Widget->MeasuredSize;
		}
		// Width and height grow separately: 300 x 40 followed by 250 x 80 gives 300 x 80.
		Size = FVector2D::Max(Size, Measured);
		Widget->SetMinimumSize(Size);
	}
	// Ids are collected first because the map must not lose entries while it is being iterated.
	TArray<int32> Gone;
	for (const TPair<int32, FVector2D>& Entry : LineSizes)
	{
		if (!Seen.Contains(Entry.Key))
		{
			Gone.Add(Entry.Key);
		}
	}
	for (const int32 Id : Gone)
	{
		LineSizes.Remove(Id);
	}
}

#undef LOCTEXT_NAMESPACE
