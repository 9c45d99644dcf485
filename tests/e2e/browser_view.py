#!/usr/bin/python3
"""Drives a headless chromium through the browser view for the end-to-end test.

The test program talks to it line by line: this script prints LOGGED-IN once it sees the Live
page, waits for SENT (the code is on the line), prints SHOWN when the call's card appears, waits
for CANCELLED, prints GONE when the card has gone, checks that the Today page counts the call,
then downloads a PDF report of today and prints DOWNLOADED <path>. Any failure is printed as
FAILED <reason> and ends the script.
"""
import argparse
import os
import sys
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By


def say(text):
    print(text, flush=True)


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if condition():
                return True
        except WebDriverException:
            pass
        time.sleep(0.05)
    return False


def expect_line(word):
    line = sys.stdin.readline().strip()
    if line != word:
        raise RuntimeError("expected %s from the test, got %r" % (word, line))


def cards_text(browser):
    return browser.find_element(By.CSS_SELECTOR, "#live .calls").text


def main():
    args = argparse.ArgumentParser()
    args.add_argument("--url", required=True)
    args.add_argument("--password", required=True)
    args.add_argument("--profile", required=True)
    args.add_argument("--downloads", required=True)
    args.add_argument("--card", required=True)
    opts = args.parse_args()
    options = webdriver.ChromeOptions()
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 "--disable-background-networking", "--no-first-run",
                 "--user-data-dir=" + opts.profile):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"download.default_directory": opts.downloads,
                                              "download.prompt_for_download": False})
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        browser.get(opts.url + "/live")
        if not browser.current_url.endswith("/login"):
            raise RuntimeError("the Live page opened without a login: " + browser.current_url)
        browser.find_element(By.ID, "password").send_keys(opts.password)
        browser.find_element(By.ID, "login").click()
        if not wait_for(lambda: browser.current_url.endswith("/live"), 15):
            raise RuntimeError("the login did not lead to the Live page")
        say("LOGGED-IN")

        expect_line("SENT")
        start = time.monotonic()
        if not wait_for(lambda: opts.card in cards_text(browser), 10):
            raise RuntimeError("the call's card did not appear")
        say("SHOWN %d" % ((time.monotonic() - start) * 1000))

        expect_line("CANCELLED")
        if not wait_for(lambda: opts.card not in cards_text(browser), 20):
            raise RuntimeError("the call's card did not go")
        say("GONE")

        # The call just cancelled counts among today's calls, with both charts drawn.
        browser.get(opts.url + "/today")
        def today_calls():
            return int(browser.find_element(By.CSS_SELECTOR, ".period .figures dd").text)
        if len(browser.find_elements(By.CSS_SELECTOR, "svg.chart")) != 2 or today_calls() < 1:
            raise RuntimeError("the Today page does not show the call")

        browser.get(opts.url + "/reports")
        if not wait_for(lambda: browser.find_element(By.ID, "to").get_attribute("value"), 5):
            raise RuntimeError("the report's period was not proposed")
        browser.find_element(By.ID, "download").click()

        def downloaded():
            names = [n for n in os.listdir(opts.downloads) if n.endswith(".pdf")]
            return names[0] if names else None
        if not wait_for(downloaded, 30):
            raise RuntimeError("no PDF report was downloaded")
        say("DOWNLOADED " + os.path.join(opts.downloads, downloaded()))
    except Exception as failure:  # the test reads the reason
        say("FAILED %s" % failure)
    finally:
        browser.quit()


if __name__ == "__main__":
    main()
