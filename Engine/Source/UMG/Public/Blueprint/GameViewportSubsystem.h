#pragma once
// Puts widgets on the game viewport: over the whole view or on one local
// player's part of it (that player's layer), ordered by Z order.

#include "Subsystems/EngineSubsystem.h"
#include "Widgets/SWidget.h"

class UWidget;
class ULocalPlayer;

struct FGameViewportWidgetSlot
{
	/** Higher draws above lower. */
	int32 ZOrder = 0;
};

UCLASS()
class UGameViewportSubsystem : public UEngineSubsystem
{
	UCLASS_BODY(UGameViewportSubsystem, UEngineSubsystem, "UMG")

public:
	/** The engine's subsystem; null without an engine. */
	static UGameViewportSubsystem* Get();
	static UGameViewportSubsystem* Get(UWorld* World) { (void)World; return Get(); }

	/** False without a game viewport, a widget, or when it is shown already. */
	bool AddWidget(UWidget* Widget, FGameViewportWidgetSlot Slot);
	/** False also without a player. */
	bool AddWidgetForPlayer(UWidget* Widget, ULocalPlayer* Player, FGameViewportWidgetSlot Slot);
	void RemoveWidget(UWidget* Widget);
	bool IsWidgetAdded(const UWidget* Widget) const;
	/** The player whose layer shows the widget; null for the whole view or when not shown. */
	ULocalPlayer* GetWidgetPlayer(const UWidget* Widget) const;
	void Deinitialize() override;

private:
	struct FEntry
	{
		TWeakObjectPtr<UWidget> Widget;
		TWeakObjectPtr<ULocalPlayer> Player;
		TSharedPtr<SWidget> SlateWidget;
	};
	TArray<FEntry> Widgets;
};
