#pragma once
// The stand-in's engine subsystem, with the channel functions of the
// engine's text-to-speech plug-in. It registers in the stand-in's own
// package and moves to /Script/TextToSpeech while the plug-in is mounted.

#include "CoreMinimal.h"
#include "Subsystems/EngineSubsystem.h"

#include <atomic>
#include <memory>

#include "TextToSpeechEngineSubsystem.generated.h"

class USoundWaveProcedural;

UCLASS()
class UTextToSpeechEngineSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Deinitialize() override;

	UFUNCTION(BlueprintCallable)
	void AddDefaultChannel(FName InNewChannelId);
	UFUNCTION(BlueprintCallable)
	void ActivateChannel(FName InChannelId);
	UFUNCTION(BlueprintCallable)
	bool DoesChannelExist(FName InChannelId) const;
	/** 0..1; 0.2 is the normal pace. */
	UFUNCTION(BlueprintCallable)
	void SetRateOnChannel(FName InChannelId, float InRate);
	UFUNCTION(BlueprintCallable)
	void SetVolumeOnChannel(FName InChannelId, float InVolume);
	/** Speaks on an active channel, cutting what it spoke before. */
	UFUNCTION(BlueprintCallable)
	void SpeakOnChannel(FName InChannelId, const FString& InStringToSpeak);
	UFUNCTION(BlueprintCallable)
	void StopSpeakingOnChannel(FName InChannelId);
	UFUNCTION(BlueprintCallable)
	bool IsSpeakingOnChannel(FName InChannelId) const;

private:
	struct FChannel
	{
		bool bActive = false;
		float Rate = 0.2f;
		float Volume = 1.0f;
		bool bSynthesizing = false;
		double PlayingUntil = 0.0;
		uint32 PlayOrder = 0;
		std::shared_ptr<std::atomic<int32>> Generation = std::make_shared<std::atomic<int32>>(0);
	};
	void Play(FName ChannelId, int32 Generation, TArray<uint8> Pcm);
	void StopChannel(FChannel& Channel);

	TMap<FName, FChannel> Channels;
	/** Cleared at Deinitialize, so a result that arrives later finds no subsystem. */
	std::shared_ptr<std::atomic<bool>> bAlive = std::make_shared<std::atomic<bool>>(true);
};
