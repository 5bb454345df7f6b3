#pragma once
// A mapping context: a set of key mappings that is applied to a player as a
// whole (on foot, in a vehicle, in a menu). It has its default mappings and
// may give a key profile its own list, by profile id.

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "EnhancedActionKeyMapping.h"
#include "Internationalization/Text.h"
#include "InputMappingContext.generated.h"

USTRUCT(BlueprintType)
struct FInputMappingContextMappingData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FEnhancedActionKeyMapping> Mappings;
};

UCLASS(BlueprintType)
class UInputMappingContext : public UDataAsset
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText ContextDescription;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FInputMappingContextMappingData DefaultKeyMappings;

	/** A key profile's own list of mappings, by profile id (ids compare ignoring case). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TMap<FString, FInputMappingContextMappingData> MappingProfileOverrides;

	const TArray<FEnhancedActionKeyMapping>& GetMappings() const { return DefaultKeyMappings.Mappings; }
	/** The profile's own list when the context has one for it, else the default mappings. */
	const TArray<FEnhancedActionKeyMapping>& GetMappingsForProfile(const FString& ProfileId) const;

	/** Adds a default mapping and answers it (for further set-up). */
	FEnhancedActionKeyMapping& MapKey(const UInputAction* Action, FKey ToKey);
	/** Removes the default mappings of the action to the key. */
	void UnmapKey(const UInputAction* Action, FKey Key);
	void UnmapAll() { DefaultKeyMappings.Mappings.clear(); }
};
