#pragma once
// The accessibility bridge to a screen reader. On this layer it records
// announcements, so tests can read what a screen reader would have spoken.

#include "CoreMinimal.h"

class GenericAccessibleMessageHandler
{
public:
	virtual ~GenericAccessibleMessageHandler() = default;
	/** A screen reader is listening. */
	bool IsActive() const { return bActive; }
	void SetActive(bool bInActive) { bActive = bInActive; }
	/** Hands text to the screen reader to speak. */
	virtual void MakeAccessibleAnnouncement(const FString& AnnouncementText) { Announcements.push_back(AnnouncementText); }
	const TArray<FString>& GetAnnouncementsForTest() const { return Announcements; }
	void ClearAnnouncementsForTest() { Announcements.clear(); }

private:
	bool bActive = false;
	TArray<FString> Announcements;
};
