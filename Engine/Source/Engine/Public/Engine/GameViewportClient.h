#pragma once
// The game's view of its world. Headless: it holds the game viewport (made
// with the game window, see UEngine::CreateGameViewport), the view's show
// flags, and is told when local players come and go. While Slate runs, the
// viewport is a Slate window of the viewport's size: its content is one
// layer per local player (laid out as the split screen shares the view)
// under the viewport's own widgets, both ordered by Z order.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Math/Vector2D.h"
#include "ShowFlags.h"
#include "UnrealClient.h"

struct FWorldContext;
class UGameInstance;
class ULocalPlayer;
class SConstraintCanvas;
class SOverlay;
class SWidget;
class SWindow;

class UGameViewportClient : public UObject
{
	UCLASS_BODY(UGameViewportClient, UObject, "Engine")

public:
	virtual void Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool bCreateNewAudioDevice = true);
	UWorld* GetWorld() const override;
	UGameInstance* GetGameInstance() const;
	void BeginDestroy() override;

	virtual void NotifyPlayerAdded(int32 PlayerIndex, ULocalPlayer* AddedPlayer);
	virtual void NotifyPlayerRemoved(int32 PlayerIndex, ULocalPlayer* RemovedPlayer);

	/** The viewport's size in pixels; zero without a viewport. */
	void GetViewportSize(FVector2D& OutViewportSize) const;
	/** Resizes the viewport (its resize event fires); nothing without a viewport. */
	void SetViewportSize(const FVector2D& InViewportSize);

	/** The viewport is in exclusive full screen. */
	bool IsExclusiveFullscreenViewport() const { return Viewport && Viewport->IsExclusiveFullscreen(); }

	/** Gives the client its viewport (the engine does, with the game window); replaces one it had. */
	void SetViewport(TUniquePtr<FViewport> InViewport);

	/** Widgets over the whole view, above every player's layer; higher Z orders above lower. */
	void AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder = 0);
	void RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent);
	/** Widgets on one player's part of the screen. False without Slate, a viewport or a player. */
	bool AddViewportWidgetForPlayer(ULocalPlayer* Player, const TSharedRef<SWidget>& ViewportContent, const int32 ZOrder);
	bool RemoveViewportWidgetForPlayer(ULocalPlayer* Player, const TSharedRef<SWidget>& ViewportContent);
	void RemoveAllViewportWidgets();
	/** The Slate window of the viewport; null without Slate or a viewport. */
	TSharedPtr<SWindow> GetWindow() const { return Window; }
	/** Keeps the window's size and the players' layers in step with the viewport (the engine loop calls it each frame). */
	void UpdateSlateWindow();

	/** The game viewport; null until the game window exists. */
	FViewport* Viewport = nullptr;

	/** What the game view draws. */
	FEngineShowFlags EngineShowFlags = FEngineShowFlags(ESFIM_Game);

	/** How many local players may share the screen. */
	int32 MaxSplitscreenPlayers = 4;

	/** A game viewport was made (the engine broadcasts it after giving a client its viewport). */
	DECLARE_EVENT(UGameViewportClient, FOnViewportCreated);
	static FOnViewportCreated& OnViewportCreated() { return CreatedDelegate; }

private:
	static inline FOnViewportCreated CreatedDelegate;

	void MakeSlateWindow();
	TSharedPtr<SOverlay> FindOrAddPlayerLayer(ULocalPlayer* Player);

	TWeakObjectPtr<UGameInstance> GameInstance;
	TUniquePtr<FViewport> OwnedViewport;
	TSharedPtr<SWindow> Window;
	TSharedPtr<SOverlay> ViewportOverlay;
	TSharedPtr<SConstraintCanvas> PlayerCanvas;
	TArray<std::pair<TWeakObjectPtr<ULocalPlayer>, TSharedPtr<SOverlay>>> PlayerLayers;
};
