<!-- counts: 19/1 19/3 17/3 blank 4 total 24 -->
<?php
declare(strict_types=1);

function greeting(string $name): string
{
    return <<<HTML
        <p>Hello, {$name}!</p>
        <!-- not a comment: it's the page's -->
        # nor this
        HTML;
}

$sql = <<<'SQL'
SELECT * FROM users /* every user */
SQL;

$list = [<<<EOT
    first
    EOT, 'second']; // an array of two

echo greeting('world'); # done
?>
<p>The end</p>
Ì