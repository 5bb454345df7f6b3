#pragma once
// The game's view of its world. Headless: it holds the view size and is told
// when local players come and go.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Math/Vector2D.h"

struct FWorldContext;
class UGameInstance;
class ULocalPlayer;

class UGameViewportClient : public UObject
{
	UCLASS_BODY(UGameViewportClient, UObject, "Engine")

public:
	virtual void Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool bCreateNewAudioDevice = true);
	UWorld* GetWorld() const override;
	UGameInstance* GetGameInstance() const { return GameInstance.Get(); }

	virtual void NotifyPlayerAdded(int32 PlayerIndex, ULocalPlayer* AddedPlayer);
	virtual void NotifyPlayerRemoved(int32 PlayerIndex, ULocalPlayer* RemovedPlayer);

	/** The view's size in pixels. */
	void GetViewportSize(FVector2D& OutViewportSize) const { OutViewportSize = ViewportSize; }
	void SetViewportSize(const FVector2D& InViewportSize) { ViewportSize = InViewportSize; }

	/** How many local players may share the screen. */
	int32 MaxSplitscreenPlayers = 4;

private:
	TWeakObjectPtr<UGameInstance> GameInstance;
	FVector2D ViewportSize = FVector2D(1920.0, 1080.0);
};
