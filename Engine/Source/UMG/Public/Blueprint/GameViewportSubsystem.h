#pragma once
// Puts widgets on the game viewport: over the whole view or on one local
// player's part of it (that player's layer), ordered by Z order. Each
// widget sits in a canvas slot of its own (anchors, offsets, alignment), in
// the viewport's DPI-scaled units, so the UI laid out for 1080p keeps its
// proportions at any size. A widget whose slot says so leaves the viewport
// when its world is cleaned up; a player's widgets leave with the player.

#include "Subsystems/EngineSubsystem.h"
#include "Widgets/SConstraintCanvas.h"
#include "Widgets/SWidget.h"
#include "GameViewportSubsystem.generated.h"

class UGameViewportClient;
class UWidget;
class ULocalPlayer;
class UWorld;

/** Where a widget sits on the viewport or its player's part of it. */
struct FGameViewportWidgetSlot
{
	/** Fractions of the viewport (or the player's part); by default it stretches over all of it. */
	FAnchors Anchors = FAnchors(0.f, 0.f, 1.f, 1.f);
	/** Position and size, or margins on a stretched axis, in DPI-scaled units. */
	FMargin Offsets;
	/** The pivot the position places, in 0..1 of the widget's size. */
	FVector2D Alignment = FVector2D::ZeroVector;
	/** Higher draws above lower. */
	int32 ZOrder = 0;
	/** The widget leaves the viewport when its world is cleaned up. */
	bool bAutoRemoveOnWorldRemoved = true;
};

UCLASS()
class UGameViewportSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	/** The engine's subsystem; null without an engine. */
	static UGameViewportSubsystem* Get();
	static UGameViewportSubsystem* Get(UWorld* World) { (void)World; return Get(); }

	/** False without a game viewport, a widget, when it is in a panel or shown already. */
	bool AddWidget(UWidget* Widget, FGameViewportWidgetSlot Slot);
	/** False also without a player. */
	bool AddWidgetForPlayer(UWidget* Widget, ULocalPlayer* Player, FGameViewportWidgetSlot Slot);
	/** Takes the widget off the viewport; it lets go of its Slate widgets. */
	void RemoveWidget(UWidget* Widget);
	bool IsWidgetAdded(const UWidget* Widget) const;
	/** The widget's slot: the one it was added with or last given; the default slot otherwise. */
	FGameViewportWidgetSlot GetWidgetSlot(const UWidget* Widget) const;
	/** Moves a shown widget at once; for another widget the slot is kept for when it is added. */
	void SetWidgetSlot(UWidget* Widget, FGameViewportWidgetSlot Slot);
	/** The player whose layer shows the widget; null for the whole view or when not shown. */
	ULocalPlayer* GetWidgetPlayer(const UWidget* Widget) const;

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

private:
	struct FEntry
	{
		TWeakObjectPtr<UWidget> Widget;
		TWeakObjectPtr<ULocalPlayer> Player;
		bool bForPlayer = false;
		FGameViewportWidgetSlot Slot;
		/** The widget's canvas on the viewport; null while the widget is not shown. */
		TSharedPtr<SConstraintCanvas> Canvas;
	};
	FEntry* FindEntry(const UWidget* Widget);
	const FEntry* FindEntry(const UWidget* Widget) const;
	bool AddToScreen(UWidget* Widget, ULocalPlayer* Player, const FGameViewportWidgetSlot& Slot);
	/** Puts the canvas on the viewport or the player's layer at the slot's Z order. */
	static bool AttachCanvas(UGameViewportClient& Viewport, const FEntry& Entry);
	static void DetachCanvas(UGameViewportClient& Viewport, const FEntry& Entry);
	void HandleWorldCleanup(UWorld* World, bool bSessionEnded, bool bCleanupResources);
	void HandlePlayerRemoved(int32 PlayerIndex);

	TArray<FEntry> Widgets;
	FDelegateHandle WorldCleanupHandle;
	TWeakObjectPtr<UGameViewportClient> PlayerEventsViewport;
	FDelegateHandle PlayerRemovedHandle;
};
