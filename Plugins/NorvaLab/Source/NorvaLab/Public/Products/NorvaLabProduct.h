#pragma once
// A showcase product: a plug-in's contribution to the showcase. The base
// contributes nothing; a product overrides what it brings. An extension is a
// lighter contribution without a product tile.

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "NorvaLabProduct.generated.h"

class ULocalPlayer;
class UNorvaLabCardSource;
class UNorvaLabGuideChapter;
class UNorvaLabGuideSubsystem;

UCLASS(Abstract, BlueprintType)
class UNorvaLabProduct : public UObject
{
	GENERATED_BODY()

public:
	/** The product's key, unique among products; a product must answer (the base logs the omission and gives None). */
	virtual FName GetProductId() const;
	/** The hub tile's progress line: the guide's progress text for this product, empty without a guide. */
	virtual FText GetProgressText(const UObject* WorldContextObject) const;
	/** Appends the product's tour chapters; the guide stamps them with this product's id. */
	virtual void AddChapters(UNorvaLabGuideSubsystem* Guide, TArray<UNorvaLabGuideChapter*>& Chapters);
	/** A tour chapter of this product starts: the product may remember state to compare later. */
	virtual void HandleChapterStarted(ULocalPlayer* Player, FName ChapterId);
	/** Appends what the finished chapter changed, for its summary. */
	virtual void GetChapterChanges(ULocalPlayer* Player, FName ChapterId, TArray<FText>& Changes);
	/** The card source the event subsystem makes for this product; null for none. */
	virtual TSubclassOf<UNorvaLabCardSource> GetCardSourceClass() const;
};

UCLASS(Abstract, BlueprintType)
class UNorvaLabExtension : public UObject
{
	GENERATED_BODY()

public:
	/** The extension's key; an extension must answer (the base logs the omission and gives None). */
	virtual FName GetExtensionId() const;
	/** Appends the extension's tour chapters; they carry no product id. */
	virtual void AddChapters(UNorvaLabGuideSubsystem* Guide, TArray<UNorvaLabGuideChapter*>& Chapters);
};
