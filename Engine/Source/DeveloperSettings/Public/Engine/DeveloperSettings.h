#pragma once
// Base of project and plug-in settings classes: a config class whose
// properties live in the section named by its class path, loaded into its
// class default object (read it with GetDefault<T>(); GetMutableDefault<T>()
// to change it). Config file "Game" unless the subclass names another.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "DeveloperSettings.generated.h"

UCLASS(Abstract, Config = Game)
class UDeveloperSettings : public UObject
{
	GENERATED_BODY()

public:
	/** Where the settings page sits: "Project" (also for editor settings, which this layer does not have). */
	virtual FName GetContainerName() const;
	/** The page group: CategoryName when a subclass set it, else "Plugins". */
	virtual FName GetCategoryName() const;
	/** The page: SectionName when a subclass set it, else the class name. */
	virtual FName GetSectionName() const;

protected:
	/** Set by a subclass's constructor to choose its group and page. */
	FName CategoryName;
	FName SectionName;
};
