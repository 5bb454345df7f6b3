#pragma once
// A playable sound asset: its length and the user data features attach to it.

#include "CoreMinimal.h"
#include "Engine/AssetUserData.h"
#include "UObject/Object.h"
#include "SoundBase.generated.h"

class USoundAttenuation;

UCLASS(Abstract)
class USoundBase : public UObject
{
	GENERATED_BODY()

public:
	/** Seconds; 0 or less: the sound plays until it is stopped. */
	UPROPERTY(EditAnywhere)
	float Duration = 0.0f;

	UPROPERTY(EditAnywhere, Instanced)
	TArray<TObjectPtr<UAssetUserData>> AssetUserData;

	/** How the sound falls off with distance when played at a place; null: not at all. */
	UPROPERTY(EditAnywhere)
	TObjectPtr<USoundAttenuation> AttenuationSettings;

	virtual float GetDuration() const { return Duration; }

	void AddAssetUserData(UAssetUserData* InUserData);
	/** The first user data of that class (or a subclass); null when none. */
	UAssetUserData* GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) const;
	template <class T>
	T* GetAssetUserData() const
	{
		return static_cast<T*>(GetAssetUserDataOfClass(T::StaticClass()));
	}
};
