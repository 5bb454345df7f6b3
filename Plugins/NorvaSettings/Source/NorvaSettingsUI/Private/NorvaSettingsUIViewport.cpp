/*
 * Puts widgets on the game viewport, takes them off again and measures the display's safe zone.
 * ShowOnScreen and RemoveFromScreen both ask first whether the widget is already there, so a
 * repeated call changes nothing.
 */
#include "NorvaSettingsUIViewport.h"

#include "Blueprint/GameViewportSubsystem.h"
#include "Components/Widget.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "Widgets/Layout/SLayoutWidgets.h"

namespace NorvaSettingsUI
{
bool ShowOnScreen(UWidget* Widget, int32 ZOrder)
{
	if (!Widget)
	{
		return false;
	}
	if (IsOnScreen(Widget))
	{
		return true;
	}
	UGameViewportSubsystem* Viewports = UGameViewportSubsystem::Get();
	const UWorld* World = Widget->GetWorld();
	const UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	// Before a game viewport client exists this returns false, and the caller has to try again
	// later.
	if (!Viewports || !GameInstance || !GameInstance->GetGameViewportClient())
	{
		return false;
	}
	FGameViewportWidgetSlot Slot;
	// Anchors from 0 to 1 with zero offsets stretch the slot over the whole viewport.
	Slot.Anchors = FAnchors(0.f, 0.f, 1.f, 1.f);
	Slot.Offsets = FMargin();
	Slot.Alignment = FVector2D::ZeroVector;
	Slot.ZOrder = ZOrder;
	// The widget stays across map changes; its owner takes it away.
	Slot.bAutoRemoveOnWorldRemoved = false;
	return Viewports->AddWidget(Widget, Slot);
}

bool IsOnScreen(const UWidget* Widget)
{
	const UGameViewportSubsystem* Viewports = UGameViewportSubsystem::Get();
	return Widget && Viewports && Viewports->IsWidgetAdded(Widget);
}

void RemoveFromScreen(UWidget* Widget)
{
	if (UGameViewportSubsystem* Viewports = UGameViewportSubsystem::Get(); Widget && Viewports && Viewports->IsWidgetAdded(Widget))
	{
		Viewports->RemoveWidget(Widget);
	}
}

FMargin GetSafeZoneMargin(const FVector2D& AbsoluteSize, float Scale)
{
	if (!FSlateApplication::IsInitialized() || AbsoluteSize.X <= 0.0 || AbsoluteSize.Y <= 0.0)
	{
		return FMargin();
	}
	FMargin Margin;
	FSlateApplication::Get().GetSafeZoneSize(Margin, AbsoluteSize);
	if (const TOptional<float> GlobalScale = SSafeZone::GetGlobalSafeZoneScale(); GlobalScale.IsSet())
	{
		Margin = Margin * GlobalScale.GetValue();
	}
	// The zone is measured in absolute pixels, and dividing by the scale turns it into local
	// units. Adding 0.5 before the floor rounds to the nearest: 27 pixels at scale 2 are 13.5 and
	// give 14.
	const float Divisor = Scale > 0.f ? Scale : 1.f;
	auto Round = [Divisor](float Side) { return FMath::FloorToFloat(Side / Divisor + 0.5f); };
	return FMargin(Round(Margin.Left), Round(Margin.Top), Round(Margin.Right), Round(Margin.Bottom));
}
} // namespace NorvaSettingsUI
