#pragma once
// A player on this machine. Its game instance adds it (creating its
// local-player subsystems) and removes it (deinitialising them).

#include "Camera/CameraTypes.h"
#include "Engine/Player.h"
#include "Input/Reply.h"
#include "Math/Vector2D.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "LocalPlayer.generated.h"

class UGameInstance;
class UGameViewportClient;

UCLASS()
class ULocalPlayer : public UPlayer
{
	GENERATED_BODY()

public:
	ULocalPlayer();

	/** The game instance added this player: its subsystems are created here. */
	virtual void PlayerAdded(UGameViewportClient* InViewportClient, FPlatformUserId InUserId);
	/** The game instance removes this player: its subsystems are deinitialised here. */
	virtual void PlayerRemoved();
	/** Logs the player in to InWorld's game mode, which gives it a controller. */
	virtual bool SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld);

	void SwitchController(APlayerController* PC) override;

	UGameInstance* GetGameInstance() const;
	UWorld* GetWorld() const override;
	UPROPERTY(Transient)
	TObjectPtr<UGameViewportClient> ViewportClient;

	/** The game controller index this player reads (0 for the first). */
	int32 GetControllerId() const { return ControllerId; }
	void SetControllerId(int32 NewControllerId) { ControllerId = NewControllerId; }
	FPlatformUserId GetPlatformUserId() const { return PlatformUserId; }
	void SetPlatformUserId(FPlatformUserId InPlatformUserId) { PlatformUserId = InPlatformUserId; }
	/** The player's index among its game instance's local players; INDEX_NONE when not in one. */
	int32 GetLocalPlayerIndex() const;
	bool IsPrimaryPlayer() const { return GetLocalPlayerIndex() == 0; }

	template <class TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	template <class TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const ULocalPlayer* LocalPlayer)
	{
		return LocalPlayer ? LocalPlayer->GetSubsystem<TSubsystemClass>() : nullptr;
	}
	ULocalPlayerSubsystem* GetSubsystemBase(TSubclassOf<ULocalPlayerSubsystem> SubsystemClass) const
	{
		return SubsystemCollection.GetSubsystem<ULocalPlayerSubsystem>(SubsystemClass);
	}
	template <class TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray() const
	{
		return SubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	/** Slate requests (focus, capture, cursor lock) gathered for this player's Slate user, as input modes make them. */
	FReply& GetSlateOperations() { return SlateOperations; }
	const FReply& GetSlateOperations() const { return SlateOperations; }

	/** How the player's views fit the screen's shape (the engine configuration's value). */
	UPROPERTY(Config)
	EAspectRatioAxisConstraint AspectRatioAxisConstraint = AspectRatio_MaintainXFOV;
	/** The player's share of the viewport (split screen), 0..1 on each axis. */
	FVector2D Size = FVector2D(1.0, 1.0);
	FVector2D Origin = FVector2D(0.0, 0.0);

private:
	friend class UGameInstance;
	TWeakObjectPtr<UGameInstance> OwningGameInstance;
	UPROPERTY()
	int32 ControllerId = 0;
	FPlatformUserId PlatformUserId;
	FSubsystemCollection<ULocalPlayerSubsystem> SubsystemCollection;
	FReply SlateOperations = FReply::Unhandled();
};
